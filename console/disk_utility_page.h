#pragma once

#include "console/console_page.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace tessel {

// The console's Disk Utility page: format, sleep time and the disk scan with its report. Once a
// scan is started, Timer2 reads the report again every 30 seconds, also while another page is
// shown, until the user ignores it, a poll finds no box or the console closes.
class DiskUtilityPage final : public ConsolePage {
    Q_OBJECT
  public:
    DiskUtilityPage(AppContext& context, ConsoleHost& host, const QString& setCaption);

    void load() override { TabSheet7Show(); }
    void consoleClosed() override;

    void TabSheet7Show();
    void DiskFormatBtnClick();
    void DiskSleepBtnClick();
    void DiskScanBtnClick();
    void DiskDelMsgBtnClick();
    void DiskRefBtnClick();
    void Timer2Timer();
    void PollScanResult();

  private:
    void showScanReport(const std::string& report);
    bool confirmed(const std::string& text, const char* title, MessageButtons buttons);

    QPushButton* DiskFormatBtn;
    QLineEdit* DiskSleepTimeEdit;
    QPushButton* DiskSleepBtn;
    QPushButton* DiskScanBtn;
    QPlainTextEdit* DiskScanMO;
    QPushButton* DiskDelMsgBtn;
    QPushButton* DiskRefBtn;
    QTimer* Timer2;
    // Ticks of Timer2 since the last poll, 0 to 30.
    int ScanPollTicks = 0;
};

} // namespace tessel
