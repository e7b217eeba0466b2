#include "console/modify_ftp_page.h"

#include "app/qt_translation.h"
#include "console/page_controls.h"

namespace tessel {
namespace {

constexpr int PasswordLength = 12;

} // namespace

ModifyFtpPage::ModifyFtpPage(const QString& setCaption) {
    setObjectName("TabSheet6");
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
    NewLabel(folders, "Label49", Tr("Folder List"), {16, 24, 200, 20});
    FTPSFLB = NewList(folders, "FTPSFLB", {16, 46, 200, 250});
    ModMovetoSharBtn = NewButton(folders, "ModMovetoSharBtn", "-->", {236, 120, 80, 26});
    ModMovetoFolderBtn = NewButton(folders, "ModMovetoFolderBtn", "<--", {236, 160, 80, 26});
    NewLabel(folders, "Label50", Tr("Sharing List"), {336, 24, 200, 20});
    FTPSSharLB = NewList(folders, "FTPSSharLB", {336, 46, 200, 250});
    ShowModCreateBtn = NewButton(folders, "ShowModCreateBtn", Tr("Create"), {16, 306, 88, 26});
    ShowModRenameBtn = NewButton(folders, "ShowModRenameBtn", Tr("Rename"), {108, 306, 88, 26});
    ModDelBtn = NewButton(folders, "ModDelBtn", Tr("Delete"), {200, 306, 88, 26});
    BackBtn = NewButton(folders, "BackBtn", Tr("Back"), {456, 318, 84, 26});
}

} // namespace tessel
