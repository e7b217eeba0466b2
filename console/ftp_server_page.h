#pragma once

#include "console/console_dialogs.h"
#include "console/console_page.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <memory>

namespace tessel {

// The console's FTP Server page: the server's status and port, anonymous access, and the accounts.
class FtpServerPage final : public StaticConsolePage {
    Q_OBJECT
  public:
    FtpServerPage(AppContext& context, ConsoleHost& host, const QString& setCaption);

  private:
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
    std::unique_ptr<TForm9> m_accountDialog;
};

} // namespace tessel
