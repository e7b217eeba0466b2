#include "console/file_server_page.h"

#include "console/page_controls.h"
#include "gui/qt_translation.h"

namespace tessel {

FileServerPage::FileServerPage(AppContext& context, ConsoleHost& host)
    : StaticConsolePage(context, host, "TabSheet4"), m_createDialog(std::make_unique<TForm6>(context, host)),
      m_renameDialog(std::make_unique<TForm7>(context, host)),
      m_passwordDialog(std::make_unique<TForm8>(context, host)) {
    QGroupBox* group = NewGroup(this, "SMBGB", Tr("File Server"), {6, 2, 552, 372});
    m_folders = new TransferLists(
        group, {"Label39", "SMBFolderLB", "MovetoPublicBtn", "MovetoSMBBtn", "Label40", "SMBPublicFolderLB"},
        Tr("Folder List"), Tr("Sharing List"), 270);
    ShowCreateBtn = NewButton(group, "ShowCreateBtn", Tr("Create"), {16, 326, 88, 26});
    ShowRenameBtn = NewButton(group, "ShowRenameBtn", Tr("Rename"), {108, 326, 88, 26});
    ShowDeleteBtn = NewButton(group, "ShowDeleteBtn", Tr("Delete"), {200, 326, 88, 26});
    ShowPublicPassBtn = NewButton(group, "ShowPublicPassBtn", Tr("Password"), {336, 326, 96, 26});
}

} // namespace tessel
