#include "console/maintenance_page.h"

#include "console/page_controls.h"
#include "gui/qt_translation.h"

namespace tessel {
namespace {

constexpr int WaitSteps = 300;

QLabel* NewExplanation(QWidget* parent, const char* name, const QString& text, const QRect& geometry) {
    QLabel* label = NewLabel(parent, name, text, geometry);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Paragraphs joined by an empty line each; an untranslated empty paragraph stays empty.
QString Paragraphs(std::initializer_list<const char*> keys) {
    QStringList paragraphs;
    for (const char* key : keys)
        paragraphs << Tr(key);
    return paragraphs.join("\n\n");
}

} // namespace

MaintenancePage::MaintenancePage(AppContext& context, ConsoleHost& host)
    : StaticConsolePage(context, host, "TabSheet3") {
    QGroupBox* upload = NewGroup(this, "FirmUpGB", Tr("Firmware Upload"), {6, 2, 552, 86});
    NewLabel(upload, "Label28", Tr("Upload Firmware"), {12, 24, 200, 20});
    FirmFileEdit = NewEdit(upload, "FirmFileEdit", {12, 50, 322, 22});
    FirmFileEdit->setEnabled(false);
    BrowseBtn = NewButton(upload, "BrowseBtn", Tr("Browse..."), {344, 48, 96, 26});
    UploadBtn = NewButton(upload, "UploadBtn", Tr("Upload"), {446, 48, 96, 26});
    UploadBtn->setEnabled(false);

    QGroupBox* reboot = NewGroup(this, "SysRebootGB", Tr("System Reboot"), {6, 94, 552, 156});
    NewExplanation(
        reboot, "Label29",
        Paragraphs({"Select Reboot to perform a software restart.",
                    "The SYS LED blinks as the device restarts and then remains on if the restart is "
                    "successful.",
                    "", "Wait a minute before logging into the device."}),
        {12, 22, 420, 126});
    RebootBtn = NewButton(reboot, "RebootBtn", Tr("Reboot"), {446, 120, 96, 26});

    QGroupBox* reset = NewGroup(this, "FactoryDefGB", Tr("Factory Defaults"), {6, 256, 552, 100});
    NewExplanation(reset, "Label30",
                   Paragraphs({"Select Reset to clear all configuration and restore default settings.",
                               "Please select \"Reboot\" after reset."}),
                   {12, 22, 420, 70});
    ResetBtn = NewButton(reset, "ResetBtn", Tr("Reset"), {446, 64, 96, 26});

    // The wait shows only while the box restarts.
    Label31 = NewValueLabel(this, "Label31", {8, 366, 548, 20});
    Label31->setText(Tr("Wait a minute..."));
    Label31->hide();
    Label32 = NewValueLabel(this, "Label32", {8, 366, 548, 20});
    Label32->setText(Tr("Maintenance Action Successful"));
    Label32->hide();
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setGeometry(6, 392, 552, 22);
    ProgressBar1->setRange(0, WaitSteps);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();
}

} // namespace tessel
