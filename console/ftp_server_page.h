#pragma once

#include "console/console_page.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace tessel {

// The console's FTP Server page: the server's status and port, anonymous access, and the accounts.
// Every value lives in the controls and is read anew from the box whenever the page is shown;
// the box itself remembers which account the account dialog and the Modify FTP page work on.
class FtpServerPage final : public ConsolePage {
    Q_OBJECT
  public:
    FtpServerPage(AppContext& context, ConsoleHost& host, WindowFlow& flow, const QString& setCaption);
    void dialogClosed(ConsoleDialogKind kind) override;

    void load() override { TabSheet5Show(); }

    void TabSheet5Show();
    void ResetFtpAccountControls();
    void FTPStatusBtnClick();
    void AnonyBtnClick();
    void AccountLVClick();
    void AccAddBtnClick();
    void AccModifyBtnClick();
    void AccStatusBtnClick();
    void AccDelBtnClick();

  private:
    void connectHandlers();
    void showAccounts(const std::string& accountList);
    std::optional<int> selectedRow() const;
    std::string selectedAccountValue() const;
    // Asks the box to select an account; tells the user when it refused every try.
    bool selectAccount(const std::string& accountValue);

    QComboBox* FTPStatusCB;
    QLineEdit* FTPPortEdit;
    QPushButton* FTPStatusBtn;
    QRadioButton* AnonyEnRB;
    QRadioButton* AnonyDisRB;
    QRadioButton* AnonyReadORB;
    QRadioButton* AnonyWriteRB;
    QComboBox* AnonyHDCB;
    QPushButton* AnonyBtn;
    QTableWidget* AccountLV;
    QPushButton* AccAddBtn;
    QPushButton* AccModifyBtn;
    QPushButton* AccStatusBtn;
    QPushButton* AccDelBtn;
    WindowFlow& m_flow;
};

} // namespace tessel
