#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

namespace tessel {

// The console's Modify FTP page: one account's password, access and folders.
class ModifyFtpPage final : public QWidget {
    Q_OBJECT
  public:
    explicit ModifyFtpPage(const QString& setCaption);

    QLabel* ModFTPAccLabel;
    QLineEdit* ModFTPPassEdit;
    QRadioButton* ModFTPReadRB;
    QRadioButton* ModFTPWriteRB;
    QPushButton* ModFTPBtn;
    QListWidget* FTPSFLB;
    QListWidget* FTPSSharLB;
    QPushButton* ModMovetoSharBtn;
    QPushButton* ModMovetoFolderBtn;
    QPushButton* ShowModCreateBtn;
    QPushButton* ShowModRenameBtn;
    QPushButton* ModDelBtn;
    QPushButton* BackBtn;
};

} // namespace tessel
