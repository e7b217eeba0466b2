#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

namespace tessel {

// The console's Disk Utility page: format, sleep time and the disk scan with its report.
class DiskUtilityPage final : public QWidget {
    Q_OBJECT
  public:
    explicit DiskUtilityPage(const QString& setCaption);

    QPushButton* DiskFormatBtn;
    QLineEdit* DiskSleepTimeEdit;
    QPushButton* DiskSleepBtn;
    QPushButton* DiskScanBtn;
    QPlainTextEdit* DiskScanMO;
    QPushButton* DiskDelMsgBtn;
    QPushButton* DiskRefBtn;
};

} // namespace tessel
