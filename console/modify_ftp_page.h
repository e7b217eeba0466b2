#pragma once

#include "console/console_page.h"
#include "console/transfer_lists.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <string>

namespace tessel {

// The console's Modify FTP page: one account's password, access and folders.
// The box describes the account it selected last; the page shows that one and names it in every
// command. Its tab is shown only while an account is being modified.
class ModifyFtpPage final : public ConsolePage {
    Q_OBJECT
  public:
    ModifyFtpPage(AppContext& context, ConsoleHost& host, WindowFlow& flow, const QString& setCaption);
    void dialogClosed(ConsoleDialogKind kind) override;

    void load() override { TabSheet6Show(); }

    void TabSheet6Show();
    void ResetFtpFolderControls();
    void ModFTPBtnClick();
    void ModMovetoSharBtnClick();
    void ModMovetoFolderBtnClick();
    void ShowModCreateBtnClick();
    void ShowModRenameBtnClick();
    void ModDelBtnClick();
    void BackBtnClick();
    void FTPSFLBClick();
    void FTPSSharLBClick();

  private:
    void connectHandlers();
    void clearFolderSelections();

    // The account's name as the box sent it.
    std::string m_account;
    QLabel* ModFTPAccLabel;
    QLineEdit* ModFTPPassEdit;
    QRadioButton* ModFTPReadRB;
    QRadioButton* ModFTPWriteRB;
    QPushButton* ModFTPBtn;
    TransferLists* m_folders;
    QPushButton* ShowModCreateBtn;
    QPushButton* ShowModRenameBtn;
    QPushButton* ModDelBtn;
    QPushButton* BackBtn;
    WindowFlow& m_flow;
};

} // namespace tessel
