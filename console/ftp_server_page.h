#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QWidget>

namespace tessel {

// The console's FTP Server page: the server's status and port, anonymous access, and the accounts.
class FtpServerPage final : public QWidget {
    Q_OBJECT
  public:
    explicit FtpServerPage(const QString& setCaption);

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
};

} // namespace tessel
