#pragma once

#include "console/console_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace tessel {

// The console's Maintenance page: firmware upload, reboot and factory reset, and the wait while
// the box restarts.
class MaintenancePage final : public StaticConsolePage {
    Q_OBJECT
  public:
    MaintenancePage(AppContext& context, ConsoleHost& host);

  private:
    QLineEdit* FirmFileEdit;
    QPushButton* BrowseBtn;
    QPushButton* UploadBtn;
    QPushButton* RebootBtn;
    QPushButton* ResetBtn;
    QLabel* Label31;
    QLabel* Label32;
    QProgressBar* ProgressBar1;
};

} // namespace tessel
