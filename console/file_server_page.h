#pragma once

#include "console/console_page.h"
#include "console/transfer_lists.h"

#include <QPushButton>

namespace tessel {

// The console's File Server page: the box's folders and which of them are shared. It shares and
// stops sharing folders, deletes them, and opens the dialogs that create and rename a folder and
// set a share's password. Each list item keeps the box's own bytes for its folder.
class FileServerPage final : public ConsolePage {
    Q_OBJECT
  public:
    FileServerPage(AppContext& context, ConsoleHost& host, WindowFlow& flow);
    void dialogClosed(ConsoleDialogKind kind) override;

    void load() override { TabSheet4Show(); }

    void TabSheet4Show();
    void ResetShareControls();
    void SMBFolderLBClick();
    void SMBPublicFolderLBClick();
    void MovetoPublicBtnClick();
    void MovetoSMBBtnClick();
    void ShowDeleteBtnClick();
    void ShowCreateBtnClick();
    void ShowRenameBtnClick();
    void ShowPublicPassBtnClick();

  private:
    void connectHandlers();
    // The share, stop-share and delete commands end alike: no selection, only "Create" enabled.
    void endListCommand();

    TransferLists* m_folders;
    QListWidget* SMBFolderLB;
    QListWidget* SMBPublicFolderLB;
    QPushButton* MovetoPublicBtn;
    QPushButton* MovetoSMBBtn;
    QPushButton* ShowCreateBtn;
    QPushButton* ShowRenameBtn;
    QPushButton* ShowDeleteBtn;
    QPushButton* ShowPublicPassBtn;
    WindowFlow& m_flow;
};

} // namespace tessel
