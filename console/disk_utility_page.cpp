#include "console/disk_utility_page.h"

#include "console/page_controls.h"
#include "core/console/command_builders.h"
#include "core/console/disk_rules.h"
#include "gui/field_caption.h"
#include "gui/qt_translation.h"

namespace tessel {
namespace {

constexpr int SleepTimeLength = int(SleepTimeFieldLength);
constexpr int PollIntervalMs = 1000;
constexpr int TicksPerPoll = 30;
constexpr int PollReads = 8;
constexpr const char* ToolsTitle = TextKey("Disk Tools");
constexpr const char* ScanTitle = TextKey("Scan Disk");

} // namespace

DiskUtilityPage::DiskUtilityPage(AppContext& context, ConsoleHost& host, const QString& setCaption)
    : ConsolePage(context, host, "TabSheet7"), Timer2(new QTimer(this)) {
    QGroupBox* tools = NewGroup(this, "DiskUtiilityGB", Tr("Disk Tools"), {6, 2, 552, 98});
    NewLabel(tools, "Label55", Tr("Format Disk"), {12, 26, 130, 20});
    DiskFormatBtn = NewButton(tools, "DiskFormatBtn", Tr("Format"), {146, 22, 96, 26});
    QLabel* sleepTime = NewLabel(tools, "Label56", Tr("Sleep Time"), {12, 64, 130, 20});
    DiskSleepTimeEdit = NewEdit(tools, "DiskSleepTimeEdit", {146, 62, 36, 22}, SleepTimeLength);
    NameByCaption(sleepTime, {DiskSleepTimeEdit});
    NewLabel(tools, "Label57", Tr("(min)"), {188, 64, 48, 20});
    NewLabel(tools, "Label59", Tr("(0 to disable, 5-60 to enable)"), {240, 64, 214, 20});
    DiskSleepBtn = NewButton(tools, "DiskSleepBtn", setCaption, {460, 60, 80, 26});

    QGroupBox* scan = NewGroup(this, "ScanDiskGB", Tr("Scan Disk"), {6, 106, 552, 386});
    QLabel* scanDisk = NewLabel(scan, "Label58", Tr("Scan Disk"), {12, 26, 130, 20});
    DiskScanBtn = NewButton(scan, "DiskScanBtn", Tr("Start"), {146, 22, 96, 26});
    DiskScanMO = new QPlainTextEdit(scan);
    DiskScanMO->setObjectName("DiskScanMO");
    DiskScanMO->setGeometry(12, 56, 528, 282);
    DiskScanMO->setReadOnly(true);
    DiskScanMO->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    NameByCaption(scanDisk, {DiskScanMO});
    DiskDelMsgBtn = NewButton(scan, "DiskDelMsgBtn", Tr("Delete Error Messages"), {12, 348, 200, 26});
    DiskRefBtn = NewButton(scan, "DiskRefBtn", Tr("Ignore Error Messages"), {340, 348, 200, 26});

    setFocusRules(DiskSleepTimeEdit, {DiskFormatBtn, DiskDelMsgBtn});
    Timer2->setObjectName("Timer2");
    Timer2->setInterval(PollIntervalMs);
    on(DiskFormatBtn, &QPushButton::clicked, [this] { DiskFormatBtnClick(); });
    on(DiskSleepBtn, &QPushButton::clicked, [this] { DiskSleepBtnClick(); });
    on(DiskScanBtn, &QPushButton::clicked, [this] { DiskScanBtnClick(); });
    on(DiskDelMsgBtn, &QPushButton::clicked, [this] { DiskDelMsgBtnClick(); });
    on(DiskRefBtn, &QPushButton::clicked, [this] { DiskRefBtnClick(); });
    on(Timer2, &QTimer::timeout, [this] { Timer2Timer(); });
}

// A page that could not be read shows a sleep time of 0, no report and the delete button enabled.
void DiskUtilityPage::TabSheet7Show() {
    // The delete button stays off while the state is read; the state then decides whether there
    // are errors to clear.
    DiskDelMsgBtn->setEnabled(false);
    const BoxState box = m_host.readState().value_or(BoxState{});
    DiskSleepTimeEdit->setText(ToQString(ShownSleepTime(box.diskSleep)));
    DiskDelMsgBtn->setEnabled(box.scanErrorsToClear());
    showScanReport(box.diskScanResult);
}

// Stops the polling but keeps ScanPollTicks: closed at 12 ticks, the first poll after a later scan
// start comes on the 18th tick.
void DiskUtilityPage::consoleClosed() {
    Timer2->stop();
}

// Replaces the whole text, so lines of an earlier report do not remain.
void DiskUtilityPage::showScanReport(const std::string& report) {
    QStringList lines;
    for (const std::string& line : ScanReportLines(report))
        lines << ToQString(line);
    DiskScanMO->setPlainText(lines.join('\n'));
}

bool DiskUtilityPage::confirmed(const std::string& text, const char* title, MessageButtons buttons) {
    return m_host.message(text, title, MessageIcon::Question, buttons) == MessageAnswer::Ok;
}

void DiskUtilityPage::DiskFormatBtnClick() {
    if (confirmed(ToText(Tr("This will format the hard disk and erase all data from the disk!") + "\n" +
                         Tr("Are you sure?")),
                  ToolsTitle, MessageButtons::OkCancelDefaultCancel))
        m_host.send(FormatDiskCommand());
}

// Only decimal digits make a sleep time, so the text goes to the box as typed.
void DiskUtilityPage::DiskSleepBtnClick() {
    const std::string typed = ToText(DiskSleepTimeEdit->text());
    if (const std::optional<Refusal> refusal = CheckSleepTime(typed)) {
        m_context.show(*refusal);
        return;
    }
    m_host.send(DiskSleepCommand(typed));
}

// The first poll comes when the tick count next reaches 30; a start does not reset it.
void DiskUtilityPage::DiskScanBtnClick() {
    // A scan only reads the disk: OK stays the default.
    if (!confirmed("This operation will take some time to complete! Continue?", ScanTitle,
                   MessageButtons::OkCancel))
        return;
    m_host.send(StartDiskScanCommand());
    Timer2->start();
}

void DiskUtilityPage::DiskDelMsgBtnClick() {
    if (confirmed("Are you sure to clear scan result?", ScanTitle, MessageButtons::OkCancelDefaultCancel))
        m_host.send(ClearScanErrorsCommand());
}

// Ends the polling and clears the count, so a scan started afterwards gets its first poll after a
// full 30 ticks. Nothing is sent to the box, and the report already shown stays.
void DiskUtilityPage::DiskRefBtnClick() {
    Timer2->stop();
    ScanPollTicks = 0;
}

void DiskUtilityPage::Timer2Timer() {
    // Ticks 1 to 29 return here; the 30th resets the count and polls.
    if (++ScanPollTicks < TicksPerPoll)
        return;
    ScanPollTicks = 0;
    PollScanResult();
}

// Timer2 stands still for the whole poll, so polls never overlap while a read waits.
void DiskUtilityPage::PollScanResult() {
    Timer2->stop();
    // Up to eight reads follow one another, and the first that succeeds shows its report and
    // restarts Timer2. If all eight fail, the loop ends with the timer still stopped, so polling
    // rests until DiskScanBtnClick starts it again, and the last report stays on show.
    for (int read = 0; read < PollReads; ++read) {
        if (const std::optional<BoxState> box = m_host.readState()) {
            showScanReport(box->diskScanResult);
            Timer2->start();
            return;
        }
    }
}

} // namespace tessel
