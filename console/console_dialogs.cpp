#include "console/console_dialogs.h"

#include "console/folder_items.h"
#include "console/page_controls.h"
#include "core/console/command_builders.h"
#include "core/console/name_rules.h"
#include "core/console/page_tabs.h"
#include "gui/field_caption.h"
#include "gui/qt_translation.h"

namespace tessel {
namespace {

constexpr int LabelX = 10;
constexpr int EditX = 96;
constexpr int RowHeight = 22;
constexpr int ButtonWidth = 80;
constexpr int ButtonHeight = 26;
constexpr int Margin = 10;

// The field fills the dialog up to the right margin: at width 240 it is 240 - 96 - 10 = 134 wide.
QRect EditAt(int width, int y) {
    return {EditX, y, width - EditX - Margin, RowHeight};
}

// Callers pass a y two below the field's. LabelAt(12) spans 14 to 32 and so ends level with
// EditAt's row at 10, which is 22 high.
QRect LabelAt(int y) {
    return {LabelX, y + 2, EditX - LabelX - 4, 18};
}

// Placed from the bottom right corner: in a 240 by 72 dialog the button starts at 150, 38, just
// below a field that ends at 32.
QRect SetButtonOf(int width, int height) {
    return {width - ButtonWidth - Margin, height - ButtonHeight - 8, ButtonWidth, ButtonHeight};
}

// The name field trimmed and written back, as the checks see it.
std::string TrimmedField(QLineEdit* edit) {
    std::string name = TrimSpaceAndControls(ToText(edit->text()));
    edit->setText(ToQString(name));
    return name;
}

} // namespace

ConsoleDialog::ConsoleDialog(AppContext& context, ConsoleHost& host, const char* objectName,
                             const char* titleKey, int width, int height)
    : FormWindow(context, width, height), m_host(host) {
    setObjectName(objectName);
    setWindowTitle(Tr(titleKey));
    setClosedByEscape(true);
}

// The dialog is hidden, not destroyed, so it can be opened again. Hiding comes first, so whoever
// handles closed() finds it already out of sight.
void ConsoleDialog::FormClose() {
    hide();
    emit closed();
}

// The design is copied, but its wording remains a reference, so the wording object must outlive
// the dialog.
NewNameDialog::NewNameDialog(AppContext& context, ConsoleHost& host, const NameDialogDesign& design,
                             const Controls& controls, CommandFor command)
    : ConsoleDialog(context, host, design.objectName, design.titleKey, design.width, design.height),
      m_design(design), m_command(std::move(command)) {
    QLabel* caption = NewLabel(this, "Label1", Tr(controls.labelKey), LabelAt(12));
    m_name = NewEdit(this, controls.edit, EditAt(design.width, 10), int(MaxNameBytes));
    NameByCaption(caption, {m_name});
    QPushButton* set = NewButton(this, controls.button, Tr("Set"), SetButtonOf(design.width, design.height));
    // Enter clicks the button instead of calling the handler, so both ways take the same path.
    connect(m_name, &QLineEdit::returnPressed, set, &QPushButton::click);
    on(set, &QPushButton::clicked, [this] { SetBtnClick(); });
}

// The field is not emptied here: a name left when the dialog was closed without Set is still
// there.
void NewNameDialog::Open() {
    showAndRaise();
    m_name->setFocus();
}

void NewNameDialog::SetBtnClick() {
    const std::string name = TrimmedField(m_name);
    if (const std::optional<Refusal> refusal = CheckNewName(name, m_design.wording)) {
        m_context.show(*refusal);
        // TrimmedField has written the trimmed text back, so with an empty name the field is
        // already empty.
        if (!name.empty())
            m_name->clear();
        return;
    }
    // The outcome is not used: the dialog empties its field and closes however the sending went.
    m_host.sendOrReload(m_command(name), m_design.reloadIndex);
    m_name->clear();
    FormClose();
}

RenameFolderDialog::RenameFolderDialog(AppContext& context, ConsoleHost& host, const NameDialogDesign& design,
                                       const Controls& controls)
    : ConsoleDialog(context, host, design.objectName, design.titleKey, design.width, design.height),
      m_design(design), m_controls(controls) {
    QLabel* oldName = NewLabel(this, "Label1", Tr("Old Name"), LabelAt(12));
    m_oldName = NewEdit(this, controls.oldEdit, EditAt(design.width, 10), int(MaxNameBytes));
    // The old name is for display only; the folder to rename is held in m_folder.
    m_oldName->setEnabled(false);
    NameByCaption(oldName, {m_oldName});
    QLabel* newName = NewLabel(this, "Label2", Tr("New Name"), LabelAt(40));
    m_newName = NewEdit(this, controls.newEdit, EditAt(design.width, 38), int(MaxNameBytes));
    NameByCaption(newName, {m_newName});
    QPushButton* set = NewButton(this, controls.button, Tr("Set"), SetButtonOf(design.width, design.height));
    connect(m_newName, &QLineEdit::returnPressed, set, &QPushButton::click);
    on(set, &QPushButton::clicked, [this] { SetBtnClick(); });
}

// The box's own bytes are kept for the command, because the text from ShownFolder is meant for the
// screen.
void RenameFolderDialog::OpenFor(const std::string& folder) {
    m_folder = folder;
    // The field shows the whole name, however long; only typing is limited.
    m_oldName->setMaxLength(std::max(int(MaxNameBytes), int(folder.size())));
    // The limit has to be raised before this, since a line edit cuts text that exceeds its maximum
    // length. A shorter folder later lowers the limit again, though not below MaxNameBytes.
    m_oldName->setText(ShownFolder(folder));
    showAndRaise();
    m_newName->setFocus();
}

void RenameFolderDialog::SetBtnClick() {
    const std::string name = TrimmedField(m_newName);
    const std::optional<NameProblem> problem = FindNameProblem(name);
    // The same name as the one shown, letter case counting; told after an empty or over-long name
    // and before a refused character.
    const bool sameName = m_controls.refusesSameName && name == ToText(m_oldName->text()) &&
                          problem != NameProblem::Empty && problem != NameProblem::TooLong;
    // The comparison uses the shown text, not m_folder. With the old name Photos, typing Photos is
    // refused here if the dialog refuses same names, while photos goes on to the ordinary check.
    if (sameName) {
        m_context.show(TranslatedRefusal("New name entries do not match!", m_design.wording.title));
    } else if (const std::optional<Refusal> refusal = CheckNewName(name, m_design.wording)) {
        m_context.show(*refusal);
    } else {
        // Must run before m_folder is cleared, as the command names the old folder by it.
        m_host.sendOrReload(RenameFolderCommand(name, m_folder, m_controls.commandPage),
                            m_design.reloadIndex);
        m_oldName->clear();
        m_folder.clear();
        m_newName->clear();
        FormClose();
        return;
    }
    // Only the two refusals get here. The old name and m_folder are kept, so another new name can
    // be tried at once.
    if (!name.empty())
        m_newName->clear();
}

TForm6::TForm6(AppContext& context, ConsoleHost& host)
    : NewNameDialog(
          context, host,
          {"Form6", TextKey("Create Folder"), 240, 72, CreateFolderWording, unsigned(FileServerPageIndex)},
          {TextKey("Folder Name"), "FoldernameEdit", "CreateFBtn"},
          [](const std::string& name) { return CreateFolderCommand(name, FileServerCommandPage); }) {}

// The final false lets an unchanged name go out to the box.
TForm7::TForm7(AppContext& context, ConsoleHost& host)
    : RenameFolderDialog(
          context, host,
          {"Form7", TextKey("SMB Rename Folder"), 246, 103, RenameFolderWording,
           unsigned(FileServerPageIndex)},
          {"OldFoldernameEdit", "NewFoldernameEdit", "RenameFBtn", FileServerCommandPage, false}) {}

namespace {

// The password dialog's captions are longer than a name's, so its fields start further right.
constexpr int PasswordDialogWidth = 300;
// The three rows start at 10, 38 and 66, so the last field ends at 88 and the button starts at 136
// - 26 - 8 = 102.
constexpr int PasswordDialogHeight = 136;
// Leaves captions 140 - 10 - 4 = 126 wide, against 82 in the name dialogs.
constexpr int PasswordEditX = 140;

QRect PasswordEditAt(int y) {
    return {PasswordEditX, y, PasswordDialogWidth - PasswordEditX - Margin, RowHeight};
}

QRect PasswordLabelAt(int y) {
    return {LabelX, y + 2, PasswordEditX - LabelX - 4, 18};
}

QLineEdit* NewPasswordEdit(QWidget* dialog, const char* name, int y, int maxLength) {
    QLineEdit* edit = NewEdit(dialog, name, PasswordEditAt(y), maxLength);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

} // namespace

TForm8::TForm8(AppContext& context, ConsoleHost& host)
    : ConsoleDialog(context, host, "Form8", "File Sharing Password", PasswordDialogWidth,
                    PasswordDialogHeight) {
    QLabel* folderName = NewLabel(this, "Label1", Tr("Folder Name"), PasswordLabelAt(12));
    PublicFolderEdit = NewEdit(this, "PublicFolderEdit", PasswordEditAt(10));
    PublicFolderEdit->setEnabled(false);
    NameByCaption(folderName, {PublicFolderEdit});
    QLabel* password = NewLabel(this, "Label2", Tr("Password"), PasswordLabelAt(40));
    PublicPassEdit = NewPasswordEdit(this, "PublicPassEdit", 38, 0);
    NameByCaption(password, {PublicPassEdit});
    QLabel* verification = NewLabel(this, "Label3", Tr("Verify Password"), PasswordLabelAt(68));
    VerifyPassEdit = NewPasswordEdit(this, "VerifyPassEdit", 66, int(MaxNameBytes));
    NameByCaption(verification, {VerifyPassEdit});
    PublicPassBtn =
        NewButton(this, "PublicPassBtn", Tr("Set"), SetButtonOf(PasswordDialogWidth, PasswordDialogHeight));
    // No folder is held yet; OpenFor enables the button once there is one.
    PublicPassBtn->setEnabled(false);
    ChainTabOrder({PublicFolderEdit, PublicPassEdit, VerifyPassEdit, PublicPassBtn});
    // Enter goes through the button here as well, and click() does nothing on a disabled button,
    // so Enter cannot send a command while no folder is held.
    for (QLineEdit* edit : {PublicPassEdit, VerifyPassEdit})
        connect(edit, &QLineEdit::returnPressed, PublicPassBtn, &QPushButton::click);
    on(PublicPassBtn, &QPushButton::clicked, [this] { PublicPassBtnClick(); });
}

void TForm8::OpenFor(const std::string& folder) {
    m_folder = folder;
    PublicFolderEdit->setMaxLength(std::max(int(MaxNameBytes), int(folder.size())));
    PublicFolderEdit->setText(ShownFolder(folder));
    // An empty folder name leaves the dialog visible but Set disabled.
    PublicPassBtn->setEnabled(!folder.empty());
    showAndRaise();
    PublicPassEdit->setFocus();
}

// Both entries are trimmed before the check, so blanks at the ends never become part of the
// password: abc typed with a blank on each side is sent as abc.
void TForm8::PublicPassBtnClick() {
    const std::string password = TrimmedField(PublicPassEdit);
    const std::string verification = TrimmedField(VerifyPassEdit);
    if (const std::optional<Refusal> refusal = CheckPasswordEntries(password, verification, "File Server")) {
        m_context.show(*refusal);
        clearPasswords();
        return;
    }
    // Uses m_folder, so it comes before the clearing. Afterwards Set is disabled along with the
    // forgotten folder, and the next OpenFor restores both.
    m_host.sendOrReload(SharePasswordCommand(m_folder, password, verification), FileServerPageIndex);
    m_folder.clear();
    PublicFolderEdit->clear();
    clearPasswords();
    PublicPassBtn->setEnabled(false);
    FormClose();
}

void TForm8::clearPasswords() {
    PublicPassEdit->clear();
    VerifyPassEdit->clear();
}

TForm9::TForm9(AppContext& context, ConsoleHost& host)
    : NewNameDialog(
          context, host,
          {"Form9", TextKey("FTPS Create Account"), 262, 78, NewAccountWording, unsigned(FtpServerPageIndex)},
          {TextKey("Account Name"), "FTPAddAccEdit", "FTPAddAccBtn"},
          [](const std::string& name) { return AddFtpAccountCommand(name); }) {}

// Makes its command with the same builder as the File Server page's folder dialog; the command
// page and the page to reload are what tie it to Modify FTP.
TForm10::TForm10(AppContext& context, ConsoleHost& host)
    : NewNameDialog(context, host,
                    {"Form10", TextKey("FTPS Create Folder"), 242, 72, CreateFtpFolderWording,
                     unsigned(ModifyFtpPageIndex)},
                    {TextKey("Folder Name"), "ModCreateFEdit", "ModCreateFBtn"},
                    [](const std::string& name) { return CreateFolderCommand(name, ModifyFtpCommandPage); }) {
}

// The final true refuses a new name equal to the one shown, before anything is sent.
TForm11::TForm11(AppContext& context, ConsoleHost& host)
    : RenameFolderDialog(
          context, host,
          {"Form11", TextKey("FTPS Rename Folder"), 246, 103, RenameFtpFolderWording,
           unsigned(ModifyFtpPageIndex)},
          {"ModRenOldnameEdit", "ModRenNewnameEdit", "ModRenameFBtn", ModifyFtpCommandPage, true}) {}

} // namespace tessel
