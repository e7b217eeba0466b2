#pragma once

#include "console/console_dialogs.h"
#include "console/console_page.h"
#include "console/transfer_lists.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

namespace tessel {

// The console's Modify FTP page: one account's password, access and folders.
class ModifyFtpPage final : public StaticConsolePage {
    Q_OBJECT
  public:
    ModifyFtpPage(AppContext& context, ConsoleHost& host, const QString& setCaption);

  private:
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
    std::unique_ptr<TForm10> m_createDialog;
    std::unique_ptr<TForm11> m_renameDialog;
};

} // namespace tessel
