#include "console/file_server_page.h"

#include "console/folder_items.h"
#include "console/page_controls.h"
#include "core/console/command_builders.h"
#include "core/console/name_rules.h"
#include "core/console/page_tabs.h"
#include "gui/qt_translation.h"
#include "net/page_values.h"

namespace tessel {
namespace {

constexpr const char* MessageTitle = TextKey("File Server");

} // namespace

FileServerPage::FileServerPage(AppContext& context, ConsoleHost& host, WindowFlow& flow)
    : ConsolePage(context, host, "TabSheet4"), m_flow(flow) {
    QGroupBox* group = NewGroup(this, "SMBGB", Tr("File Server"), {6, 2, 552, 372});
    m_folders = new TransferLists(
        group, {"Label39", "SMBFolderLB", "MovetoPublicBtn", "MovetoSMBBtn", "Label40", "SMBPublicFolderLB"},
        Tr("Folder List"), Tr("Sharing List"), 270);
    SMBFolderLB = m_folders->available();
    SMBPublicFolderLB = m_folders->chosen();
    MovetoPublicBtn = m_folders->addButton();
    MovetoSMBBtn = m_folders->removeButton();
    ShowCreateBtn = NewButton(group, "ShowCreateBtn", Tr("Create"), {16, 326, 88, 26});
    ShowRenameBtn = NewButton(group, "ShowRenameBtn", Tr("Rename"), {108, 326, 88, 26});
    ShowDeleteBtn = NewButton(group, "ShowDeleteBtn", Tr("Delete"), {200, 326, 88, 26});
    ShowPublicPassBtn = NewButton(group, "ShowPublicPassBtn", Tr("Password"), {336, 326, 96, 26});

    ChainTabOrder({SMBFolderLB, SMBPublicFolderLB, MovetoPublicBtn, MovetoSMBBtn, ShowPublicPassBtn,
                   ShowCreateBtn, ShowRenameBtn, ShowDeleteBtn});
    setFocusRules(SMBFolderLB, {ShowDeleteBtn});
    connectHandlers();
    ResetShareControls();
}

void FileServerPage::connectHandlers() {
    // A click on a folder, also on the one already selected, and a move by the keyboard select it.
    for (auto [list, handler] : {std::pair{SMBFolderLB, &FileServerPage::SMBFolderLBClick},
                                 std::pair{SMBPublicFolderLB, &FileServerPage::SMBPublicFolderLBClick}}) {
        // Captured by name: clang before 16 cannot capture a structured binding directly.
        const auto selected = [this, list = list, handler = handler] {
            // Each handler clears the other list, which emits that list's itemSelectionChanged if
            // it had a selection. Without this test the other handler would run in turn and clear
            // the selection just made.
            if (!list->selectedItems().isEmpty())
                (this->*handler)();
        };
        on(list, &QListWidget::itemSelectionChanged, selected);
        // A click that changes the selection emits both signals and runs the handler twice; the
        // handlers set fixed states, so the second run changes nothing.
        on(list, &QListWidget::itemClicked, selected);
    }
    on(MovetoPublicBtn, &QPushButton::clicked, [this] { MovetoPublicBtnClick(); });
    on(MovetoSMBBtn, &QPushButton::clicked, [this] { MovetoSMBBtnClick(); });
    on(ShowDeleteBtn, &QPushButton::clicked, [this] { ShowDeleteBtnClick(); });
    on(ShowCreateBtn, &QPushButton::clicked, [this] { ShowCreateBtnClick(); });
    on(ShowRenameBtn, &QPushButton::clicked, [this] { ShowRenameBtnClick(); });
    on(ShowPublicPassBtn, &QPushButton::clicked, [this] { ShowPublicPassBtnClick(); });
}

// Opening one of these dialogs leaves the six buttons disabled, so Create is turned back on here;
// the others wait for a new selection.
void FileServerPage::dialogClosed(ConsoleDialogKind kind) {
    if (kind == ConsoleDialogKind::CreateFolder || kind == ConsoleDialogKind::RenameFolder ||
        kind == ConsoleDialogKind::SharePassword)
        ShowCreateBtn->setEnabled(true);
}

// A page that could not be read shows two empty lists.
void FileServerPage::TabSheet4Show() {
    ResetShareControls();
    ShowCreateBtn->setEnabled(true);
    const BoxState box = m_host.readState().value_or(BoxState{});
    FillFolders(SMBFolderLB, OptionListValues(box.folders));
    FillFolders(SMBPublicFolderLB, OptionListValues(box.allowedShares));
}

void FileServerPage::ResetShareControls() {
    for (QPushButton* button :
         {ShowCreateBtn, ShowRenameBtn, ShowDeleteBtn, MovetoPublicBtn, MovetoSMBBtn, ShowPublicPassBtn})
        button->setEnabled(false);
}

void FileServerPage::SMBFolderLBClick() {
    ResetShareControls();
    SMBPublicFolderLB->clearSelection();
    for (QPushButton* button : {ShowCreateBtn, ShowRenameBtn, ShowDeleteBtn, MovetoPublicBtn})
        button->setEnabled(true);
}

void FileServerPage::SMBPublicFolderLBClick() {
    ResetShareControls();
    SMBFolderLB->clearSelection();
    MovetoSMBBtn->setEnabled(true);
    ShowPublicPassBtn->setEnabled(true);
}

// The box takes share names of at most 12 bytes, counted as the box sent them.
void FileServerPage::MovetoPublicBtnClick() {
    ResetShareControls();
    // SelectedFolder gives the box's own bytes, not the shown text, so the length is checked on
    // the name the command will carry. A refusal returns with the folder still selected and the
    // six buttons off; a click on the same folder enables its buttons again through itemClicked.
    const std::optional<std::string> folder = SelectedFolder(SMBFolderLB);
    if (const std::optional<Refusal> refusal = CheckFolderLength(folder.value_or(""), MessageTitle)) {
        m_context.show(*refusal);
        return;
    }
    if (folder)
        m_host.sendOrReload(ShareFolderCommand(*folder), FileServerPageIndex);
    endListCommand();
}

void FileServerPage::MovetoSMBBtnClick() {
    ResetShareControls();
    if (const std::optional<std::string> folder = SelectedFolder(SMBPublicFolderLB))
        m_host.sendOrReload(UnshareFolderCommand(*folder), FileServerPageIndex);
    endListCommand();
}

void FileServerPage::ShowDeleteBtnClick() {
    ResetShareControls();
    const std::optional<std::string> folder = SelectedFolder(SMBFolderLB);
    if (m_host.message(
            ToText(Tr("Selected folder and its contents will be deleted!") + "\n" + Tr("Are you sure?")),
            MessageTitle, MessageIcon::Question,
            MessageButtons::OkCancelDefaultCancel) == MessageAnswer::Ok &&
        folder)
        m_host.sendOrReload(DeleteFolderCommand(*folder, FileServerCommandPage), FileServerPageIndex);
    endListCommand();
}

void FileServerPage::endListCommand() {
    SMBFolderLB->clearSelection();
    SMBPublicFolderLB->clearSelection();
    ShowCreateBtn->setEnabled(true);
}

void FileServerPage::ShowCreateBtnClick() {
    ResetShareControls();
    SMBFolderLB->clearSelection();
    m_flow.openConsoleDialog(ConsoleDialogKind::CreateFolder);
}

void FileServerPage::ShowRenameBtnClick() {
    ResetShareControls();
    // Read before clearSelection, since SelectedFolder finds nothing once the list has no
    // selection.
    const std::optional<std::string> folder = SelectedFolder(SMBFolderLB);
    SMBFolderLB->clearSelection();
    m_flow.openConsoleDialog(ConsoleDialogKind::RenameFolder, folder.value_or(std::string()));
}

void FileServerPage::ShowPublicPassBtnClick() {
    ResetShareControls();
    const std::optional<std::string> folder = SelectedFolder(SMBPublicFolderLB);
    SMBPublicFolderLB->clearSelection();
    m_flow.openConsoleDialog(ConsoleDialogKind::SharePassword, folder.value_or(std::string()));
}

} // namespace tessel
