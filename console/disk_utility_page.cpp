#include "console/disk_utility_page.h"

#include "console/page_controls.h"
#include "gui/qt_translation.h"

namespace tessel {
namespace {

constexpr int SleepTimeLength = 2;

} // namespace

DiskUtilityPage::DiskUtilityPage(AppContext& context, ConsoleHost& host, const QString& setCaption)
    : StaticConsolePage(context, host, "TabSheet7") {
    QGroupBox* tools = NewGroup(this, "DiskUtiilityGB", Tr("Disk Tools"), {6, 2, 552, 98});
    NewLabel(tools, "Label55", Tr("Format Disk"), {12, 26, 130, 20});
    DiskFormatBtn = NewButton(tools, "DiskFormatBtn", Tr("Format"), {146, 22, 96, 26});
    NewLabel(tools, "Label56", Tr("Sleep Time"), {12, 64, 130, 20});
    DiskSleepTimeEdit = NewEdit(tools, "DiskSleepTimeEdit", {146, 62, 36, 22}, SleepTimeLength);
    NewLabel(tools, "Label57", Tr("(min)"), {188, 64, 48, 20});
    NewLabel(tools, "Label59", Tr("(0 to disable, 5-60 to enable)"), {240, 64, 214, 20});
    DiskSleepBtn = NewButton(tools, "DiskSleepBtn", setCaption, {460, 60, 80, 26});

    QGroupBox* scan = NewGroup(this, "ScanDiskGB", Tr("Scan Disk"), {6, 106, 552, 386});
    NewLabel(scan, "Label58", Tr("Scan Disk"), {12, 26, 130, 20});
    DiskScanBtn = NewButton(scan, "DiskScanBtn", Tr("Start"), {146, 22, 96, 26});
    DiskScanMO = new QPlainTextEdit(scan);
    DiskScanMO->setObjectName("DiskScanMO");
    DiskScanMO->setGeometry(12, 56, 528, 282);
    DiskScanMO->setReadOnly(true);
    DiskScanMO->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DiskDelMsgBtn = NewButton(scan, "DiskDelMsgBtn", Tr("Delete Error Messages"), {12, 348, 200, 26});
    DiskRefBtn = NewButton(scan, "DiskRefBtn", Tr("Ignore Error Messages"), {340, 348, 200, 26});
}

} // namespace tessel
