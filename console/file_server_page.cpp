#include "console/file_server_page.h"

#include "app/qt_translation.h"
#include "console/page_controls.h"

namespace tessel {

FileServerPage::FileServerPage() {
    setObjectName("TabSheet4");
    QGroupBox* group = NewGroup(this, "SMBGB", Tr("File Server"), {6, 2, 552, 372});
    NewLabel(group, "Label39", Tr("Folder List"), {16, 24, 200, 20});
    SMBFolderLB = NewList(group, "SMBFolderLB", {16, 46, 200, 270});
    MovetoPublicBtn = NewButton(group, "MovetoPublicBtn", "-->", {236, 130, 80, 26});
    MovetoSMBBtn = NewButton(group, "MovetoSMBBtn", "<--", {236, 170, 80, 26});
    NewLabel(group, "Label40", Tr("Sharing List"), {336, 24, 200, 20});
    SMBPublicFolderLB = NewList(group, "SMBPublicFolderLB", {336, 46, 200, 270});
    ShowCreateBtn = NewButton(group, "ShowCreateBtn", Tr("Create"), {16, 326, 88, 26});
    ShowRenameBtn = NewButton(group, "ShowRenameBtn", Tr("Rename"), {108, 326, 88, 26});
    ShowDeleteBtn = NewButton(group, "ShowDeleteBtn", Tr("Delete"), {200, 326, 88, 26});
    ShowPublicPassBtn = NewButton(group, "ShowPublicPassBtn", Tr("Password"), {336, 326, 96, 26});
}

} // namespace tessel
