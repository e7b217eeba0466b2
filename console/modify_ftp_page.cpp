#include "console/modify_ftp_page.h"

#include "console/folder_items.h"
#include "console/page_controls.h"
#include "core/console/command_builders.h"
#include "core/console/ftp_rules.h"
#include "core/console/name_rules.h"
#include "core/console/page_tabs.h"
#include "core/translation.h"
#include "gui/field_caption.h"
#include "gui/qt_translation.h"
#include "net/page_values.h"

namespace tessel {
namespace {

constexpr int PasswordLength = 12;
constexpr const char* AccountTitle = "Modify FTP Account";
constexpr const char* FoldersTitle = TextKey("Modify FTP Account Folder List");

} // namespace

ModifyFtpPage::ModifyFtpPage(AppContext& context, ConsoleHost& host, WindowFlow& flow,
                             const QString& setCaption)
    : ConsolePage(context, host, "TabSheet6"), m_flow(flow) {
    QGroupBox* account = NewGroup(this, "ModifyFTPGB", Tr("Modify FTP Account"), {6, 2, 552, 128});
    NewLabel(account, "Label46", Tr("Account"), {12, 26, 100, 20});
    ModFTPAccLabel = NewLabel(account, "ModFTPAccLabel", QString(), {120, 26, 220, 20});
    QLabel* password = NewLabel(account, "Label47", Tr("Password"), {12, 54, 100, 20});
    ModFTPPassEdit = NewEdit(account, "ModFTPPassEdit", {120, 52, 160, 22}, PasswordLength);
    NameByCaption(password, {ModFTPPassEdit});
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
    setFocusRules(ModFTPPassEdit, {ModDelBtn});
    connectHandlers();
}

void ModifyFtpPage::connectHandlers() {
    on(ModFTPBtn, &QPushButton::clicked, [this] { ModFTPBtnClick(); });
    // The first button adds the selected folder to the account, the second takes one away from it.
    on(m_folders->addButton(), &QPushButton::clicked, [this] { ModMovetoSharBtnClick(); });
    on(m_folders->removeButton(), &QPushButton::clicked, [this] { ModMovetoFolderBtnClick(); });
    on(ShowModCreateBtn, &QPushButton::clicked, [this] { ShowModCreateBtnClick(); });
    on(ShowModRenameBtn, &QPushButton::clicked, [this] { ShowModRenameBtnClick(); });
    on(ModDelBtn, &QPushButton::clicked, [this] { ModDelBtnClick(); });
    on(BackBtn, &QPushButton::clicked, [this] { BackBtnClick(); });
    // A list that lost its selection to the other one has nothing to tell.
    on(m_folders->available(), &QListWidget::itemSelectionChanged, [this] {
        if (SelectedFolder(m_folders->available()))
            FTPSFLBClick();
    });
    on(m_folders->chosen(), &QListWidget::itemSelectionChanged, [this] {
        if (SelectedFolder(m_folders->chosen()))
            FTPSSharLBClick();
    });
}

void ModifyFtpPage::dialogClosed(ConsoleDialogKind kind) {
    if (kind == ConsoleDialogKind::CreateFtpFolder || kind == ConsoleDialogKind::RenameFtpFolder)
        ShowModCreateBtn->setEnabled(true);
}

// A page that could not be read fills the controls as an empty page would, with no account.
void ModifyFtpPage::TabSheet6Show() {
    // The buttons that need a selection go off before the lists are filled anew.
    ResetFtpFolderControls();
    const BoxState box = m_host.readState().value_or(BoxState{});
    m_account = box.ftpAccount;
    ModFTPAccLabel->setText(ToQString(m_account));
    // The box's password is shown whole, however long, so Set can tell it is too long.
    ModFTPPassEdit->setMaxLength(std::max(PasswordLength, int(box.ftpAccountPassword.size())));
    // Set after the limit, since a line edit cuts text to its maximum length. A password of 16
    // characters raises the limit to 16; one of 8 leaves it at 12.
    ModFTPPassEdit->setText(ToQString(box.ftpAccountPassword));
    (box.ftpAccountReadOnly ? ModFTPReadRB : ModFTPWriteRB)->setChecked(true);
    FillFolders(m_folders->available(), OptionListValues(box.ftpFolders));
    FillFolders(m_folders->chosen(), FtpAccountFolders(box.ftpAccountFolders));
}

// The starting point of the folder handlers: of the buttons that change folders only Create is on,
// and a selection turns on more. It also makes this page's tab visible, so BackBtnClick, which
// hides the tab, does not call it.
void ModifyFtpPage::ResetFtpFolderControls() {
    ShowModRenameBtn->setEnabled(false);
    ModDelBtn->setEnabled(false);
    m_folders->addButton()->setEnabled(false);
    m_folders->removeButton()->setEnabled(false);
    ShowModCreateBtn->setEnabled(true);
    m_host.setPageTabVisible(ModifyFtpPageIndex, true);
}

// Clearing makes a list report a change, but the handler connected to it finds no folder and does
// nothing, so the buttons stay as the reset left them.
void ModifyFtpPage::clearFolderSelections() {
    m_folders->available()->clearSelection();
    m_folders->chosen()->clearSelection();
}

// Without an account (the box's page could not be read) there is nothing to set.
void ModifyFtpPage::ModFTPBtnClick() {
    if (m_account.empty())
        return;
    const std::string password = ToText(ModFTPPassEdit->text());
    // The page has one password field: it is its own verification.
    if (const std::optional<Refusal> refusal = CheckPasswordEntries(password, password, AccountTitle)) {
        m_context.show(*refusal);
        return;
    }
    // Password and access go out together, so a change of access alone sends back the password
    // filled in at load.
    m_host.send(SetFtpAccountCommand(m_account, password, ModFTPReadRB->isChecked()));
}

void ModifyFtpPage::ModMovetoSharBtnClick() {
    ResetFtpFolderControls();
    // The reset touched buttons only, so the selection is still there to read. A folder whose name
    // is refused is not sent, and without a selection nothing is.
    if (const std::optional<std::string> folder = SelectedFolder(m_folders->available())) {
        if (const std::optional<Refusal> refusal = CheckFolderLength(*folder, FoldersTitle))
            m_context.show(*refusal);
        else
            m_host.sendOrReload(AddFtpAccountFolderCommand(m_account, *folder), ModifyFtpPageIndex);
    }
    clearFolderSelections();
    ShowModCreateBtn->setEnabled(true);
}

void ModifyFtpPage::ModMovetoFolderBtnClick() {
    ResetFtpFolderControls();
    if (const std::optional<std::string> folder = SelectedFolder(m_folders->chosen()))
        m_host.sendOrReload(RemoveFtpAccountFolderCommand(m_account, *folder), ModifyFtpPageIndex);
    clearFolderSelections();
    ShowModCreateBtn->setEnabled(true);
}

void ModifyFtpPage::ModDelBtnClick() {
    ResetFtpFolderControls();
    const std::optional<std::string> folder = SelectedFolder(m_folders->available());
    // Two sentences, each translated on its own.
    const std::string question = TranslateText("Selected folder and its contents will be deleted!") + "\n" +
                                 TranslateText("Are you sure?");
    if (folder &&
        m_context.services.messages.show(question, TranslateText(FoldersTitle), MessageIcon::Question,
                                         MessageButtons::OkCancelDefaultCancel) == MessageAnswer::Ok)
        m_host.sendOrReload(DeleteFolderCommand(*folder, ModifyFtpCommandPage), ModifyFtpPageIndex);
    clearFolderSelections();
}

void ModifyFtpPage::ShowModCreateBtnClick() {
    ResetFtpFolderControls();
    clearFolderSelections();
    m_flow.openConsoleDialog(ConsoleDialogKind::CreateFtpFolder);
}

void ModifyFtpPage::ShowModRenameBtnClick() {
    ResetFtpFolderControls();
    // Read before the selections are cleared; afterwards there would be no folder to hand to the
    // dialog.
    const std::optional<std::string> folder = SelectedFolder(m_folders->available());
    clearFolderSelections();
    ShowModCreateBtn->setEnabled(true);
    if (folder)
        m_flow.openConsoleDialog(ConsoleDialogKind::RenameFtpFolder, *folder);
}

// Showing the FTP Server page loads it, and it is loaded once more after its tab is settled.
void ModifyFtpPage::BackBtnClick() {
    m_host.showPage(FtpServerPageIndex);
    // The other page has been brought up by now, so the tab being hidden is not that of the page
    // on show.
    m_host.setPageTabVisible(ModifyFtpPageIndex, false);
    m_host.setPageTabVisible(FtpServerPageIndex, true);
    m_host.reloadPage(FtpServerPageIndex);
}

// Example: with a folder selected in the sharing list, the remove button is on. A click in the
// folder list turns it off through the reset, clears the sharing list, whose handler then does
// nothing, and turns on add, Rename and Delete. A reset after these lines would switch them off
// again.
void ModifyFtpPage::FTPSFLBClick() {
    ResetFtpFolderControls();
    m_folders->chosen()->clearSelection();
    m_folders->addButton()->setEnabled(true);
    ShowModRenameBtn->setEnabled(true);
    ModDelBtn->setEnabled(true);
}

// The mirror case: only removal applies to a folder the account already has, because Rename and
// Delete read the other list.
void ModifyFtpPage::FTPSSharLBClick() {
    ResetFtpFolderControls();
    m_folders->available()->clearSelection();
    m_folders->removeButton()->setEnabled(true);
}

} // namespace tessel
