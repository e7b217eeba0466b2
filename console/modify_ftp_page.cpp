#include "console/modify_ftp_page.h"

#include "console/page_controls.h"
#include "gui/qt_translation.h"

namespace tessel {
namespace {

constexpr int PasswordLength = 12;

} // namespace

ModifyFtpPage::ModifyFtpPage(AppContext& context, ConsoleHost& host, const QString& setCaption)
    : StaticConsolePage(context, host, "TabSheet6"), m_createDialog(std::make_unique<TForm10>(context, host)),
      m_renameDialog(std::make_unique<TForm11>(context, host)) {
    QGroupBox* account = NewGroup(this, "ModifyFTPGB", Tr("Modify FTP Account"), {6, 2, 552, 128});
    NewLabel(account, "Label46", Tr("Account"), {12, 26, 100, 20});
    ModFTPAccLabel = NewLabel(account, "ModFTPAccLabel", QString(), {120, 26, 220, 20});
    NewLabel(account, "Label47", Tr("Password"), {12, 54, 100, 20});
    ModFTPPassEdit = NewEdit(account, "ModFTPPassEdit", {120, 52, 160, 22}, PasswordLength);
    ModFTPPassEdit->setEchoMode(QLineEdit::Password);
    NewLabel(account, "Label48", Tr("Access"), {12, 82, 100, 20});
    ModFTPReadRB = NewRadio(account, "ModFTPReadRB", Tr("Read only"), {120, 80, 120, 22});
    ModFTPWriteRB = NewRadio(account, "ModFTPWriteRB", Tr("Read/Write"), {246, 80, 130, 22});
    ModFTPBtn = NewButton(account, "ModFTPBtn", setCaption, {460, 92, 80, 26});

    QGroupBox* folders =
        NewGroup(this, "ModFTPFolderGB", Tr("Modify FTP Account Folder List"), {6, 136, 552, 356});
    m_folders = new TransferLists(
        folders, {"Label49", "FTPSFLB", "ModMovetoSharBtn", "ModMovetoFolderBtn", "Label50", "FTPSSharLB"},
        Tr("Folder List"), Tr("Sharing List"), 250);
    ShowModCreateBtn = NewButton(folders, "ShowModCreateBtn", Tr("Create"), {16, 306, 88, 26});
    ShowModRenameBtn = NewButton(folders, "ShowModRenameBtn", Tr("Rename"), {108, 306, 88, 26});
    ModDelBtn = NewButton(folders, "ModDelBtn", Tr("Delete"), {200, 306, 88, 26});
    BackBtn = NewButton(folders, "BackBtn", Tr("Back"), {456, 318, 84, 26});
}

} // namespace tessel
