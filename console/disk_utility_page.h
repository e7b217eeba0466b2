#pragma once

#include "console/console_page.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tessel {

// The console's Disk Utility page: format, sleep time and the disk scan with its report.
class DiskUtilityPage final : public StaticConsolePage {
    Q_OBJECT
  public:
    DiskUtilityPage(AppContext& context, ConsoleHost& host, const QString& setCaption);

  private:
    QPushButton* DiskFormatBtn;
    QLineEdit* DiskSleepTimeEdit;
    QPushButton* DiskSleepBtn;
    QPushButton* DiskScanBtn;
    QPlainTextEdit* DiskScanMO;
    QPushButton* DiskDelMsgBtn;
    QPushButton* DiskRefBtn;
};

} // namespace tessel
