#include "console/maintenance_page.h"

#include "console/page_controls.h"
#include "core/console/command_builders.h"
#include "core/login_state.h"
#include "gui/box_wait.h"
#include "gui/field_caption.h"
#include "gui/logged_in_box.h"
#include "gui/qt_translation.h"
#include "platform/qt_text.h"
#include "platform/text_key.h"

namespace tessel {
namespace {

// Each tick of Timer1 adds 10 of 300, so the bar is full after 30 ticks and the wait ends on the
// 31st, about 31 seconds in. WaitSteps must stay a multiple of WaitStep: QProgressBar ignores a
// value beyond its maximum, so steps that missed 300 would never reach the end.
constexpr int WaitSteps = 300;
constexpr int WaitStep = 10;
constexpr int TimerIntervalMs = 1000;
constexpr int ProgressIntervalMs = 100;
constexpr const char* UploadTitle = TextKey("Firmware Upload");

// The file dialog's filter: the translated description holds its pattern, which is added only
// where a translation left it out.
QString FirmwareFilter() {
    constexpr const char* Pattern = "(*.bin)";
    const QString filter = Tr("bin file (*.bin)");
    // A translation such as "Datei" becomes "Datei (*.bin)"; without the pattern in brackets the
    // dialog would have nothing to filter by.
    return filter.contains(Pattern) ? filter : filter + " " + Pattern;
}

// Paragraphs joined by an empty line each; an untranslated empty paragraph stays empty.
QString Paragraphs(std::initializer_list<const char*> keys) {
    QStringList paragraphs;
    for (const char* key : keys)
        paragraphs << Tr(key);
    // An empty key still counts as a paragraph: "A", "", "B" become A, four line breaks and B, a
    // gap of three blank lines instead of one.
    return paragraphs.join("\n\n");
}

} // namespace

MaintenancePage::MaintenancePage(AppContext& context, ConsoleHost& host, WindowFlow& flow,
                                 UploadTransport& upload)
    : ConsolePage(context, host, "TabSheet3"), m_flow(flow), m_upload(upload), Timer1(new QTimer(this)),
      m_progressTimer(new QTimer(this)) {
    QGroupBox* firmware = NewGroup(this, "FirmUpGB", Tr("Firmware Upload"), {6, 2, 552, 86});
    QLabel* firmwareFile = NewLabel(firmware, "Label28", Tr("Upload Firmware"), {12, 24, 200, 20});
    FirmFileEdit = NewEdit(firmware, "FirmFileEdit", {12, 50, 322, 22});
    FirmFileEdit->setEnabled(false);
    NameByCaption(firmwareFile, {FirmFileEdit});
    BrowseBtn = NewButton(firmware, "BrowseBtn", Tr("Browse..."), {344, 48, 96, 26});
    UploadBtn = NewButton(firmware, "UploadBtn", Tr("Upload"), {446, 48, 96, 26});
    UploadBtn->setEnabled(false);

    QGroupBox* reboot = NewGroup(this, "SysRebootGB", Tr("System Reboot"), {6, 94, 552, 156});
    NewWrappedLabel(
        reboot, "Label29",
        Paragraphs({TextKey("Select Reboot to perform a software restart."),
                    TextKey("The SYS LED blinks as the device restarts and then remains on if the restart is "
                            "successful."),
                    "", TextKey("Wait a minute before logging into the device.")}),
        {12, 22, 420, 126});
    RebootBtn = NewButton(reboot, "RebootBtn", Tr("Reboot"), {446, 120, 96, 26});

    QGroupBox* reset = NewGroup(this, "FactoryDefGB", Tr("Factory Defaults"), {6, 256, 552, 100});
    NewWrappedLabel(
        reset, "Label30",
        Paragraphs({TextKey("Select Reset to clear all configuration and restore default settings."),
                    TextKey("Please select \"Reboot\" after reset.")}),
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

    setFocusRules(BrowseBtn, {UploadBtn, RebootBtn, ResetBtn});
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(TimerIntervalMs);
    m_progressTimer->setInterval(ProgressIntervalMs);
    on(BrowseBtn, &QPushButton::clicked, [this] { BrowseBtnClick(); });
    on(UploadBtn, &QPushButton::clicked, [this] { UploadBtnClick(); });
    on(RebootBtn, &QPushButton::clicked, [this] { RebootBtnClick(); });
    on(ResetBtn, &QPushButton::clicked, [this] { ResetBtnClick(); });
    on(Timer1, &QTimer::timeout, [this] { Timer1Timer(); });
}

void MaintenancePage::load() {
    // An earlier choice of file survives a load, so Upload follows the edit. Cancelled uploads,
    // unfit files and undelivered commands come back through here too.
    UploadBtn->setEnabled(!FirmFileEdit->text().isEmpty());
    hideWait();
    BrowseBtn->setEnabled(true);
    Timer1->stop();
    RebootBtn->setEnabled(true);
    ResetBtn->setEnabled(true);
}

// A wait of an earlier showing never runs on into this one.
void MaintenancePage::consoleShown() {
    Timer1->stop();
}

void MaintenancePage::BrowseBtnClick() {
    if (const auto path = m_context.services.chooseFile(window(), FirmwareFilter()))
        FirmFileEdit->setText(ToQString(*path));
    // Closing the dialog without a choice keeps the former path, so the button goes by the edit
    // and not by the answer.
    UploadBtn->setEnabled(!FirmFileEdit->text().isEmpty());
}

void MaintenancePage::UploadBtnClick() {
    if (m_host.message("This will flash the firmware. Continue?", UploadTitle, MessageIcon::Question,
                       MessageButtons::OkCancelDefaultCancel) != MessageAnswer::Ok) {
        endWithoutAction();
        return;
    }
    Label31->show();
    UploadBtn->setEnabled(false);
    RebootBtn->setEnabled(false);
    ResetBtn->setEnabled(false);
    THttpDataStream body;
    switch (FirmwareUploadBody(body, ToText(FirmFileEdit->text()))) {
    case THttpDataStream::FileOutcome::Appended:
        break;
    case THttpDataStream::FileOutcome::NameUnfit:
        m_host.message("The file's path holds a double quote or a line break, which the upload cannot carry. "
                       "Rename the file or its folder.",
                       UploadTitle, MessageIcon::Error);
        load();
        return;
    case THttpDataStream::FileOutcome::CannotOpen:
        m_host.message("The firmware file cannot be read.", UploadTitle, MessageIcon::Error);
        load();
        return;
    }
    bool wholeImageSent = false;
    const UploadResult result = upload(body, wholeImageSent);
    judgeUpload(result, wholeImageSent);
}

// The transfer runs on a worker thread; the bar shows how much of the body has gone out.
UploadResult MaintenancePage::upload(const THttpDataStream& body, bool& wholeImageSent) {
    const UploadRequest request = FirmwareUploadRequest(Login());
    UploadProgress progress;
    progress.total = body.Size();
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    const QMetaObject::Connection shown = connect(m_progressTimer, &QTimer::timeout, this, [this, &progress] {
        const std::uint64_t total = progress.total;
        ProgressBar1->setValue(total == 0 ? 0 : int(progress.sent * WaitSteps / total));
    });
    m_progressTimer->start();
    UploadResult result = WaitForBox(m_context.wait, window(), [this, &request, &body, &progress] {
        return m_upload.post(request, body, progress);
    });
    m_progressTimer->stop();
    disconnect(shown);
    wholeImageSent = progress.wholeBodySent();
    ProgressBar1->hide();
    ProgressBar1->setValue(0);
    return result;
}

// Judged by the reply's status and where it sends the user: the box's failure page is a failure.
void MaintenancePage::judgeUpload(const UploadResult& result, bool wholeImageSent) {
    using Outcome = UploadResult::Outcome;
    switch (result.outcome) {
    case Outcome::Redirected:
        if (FirmwareRefused(result)) {
            showUploadFailure("Upload fail!");
            return;
        }
        // The image is written; restarting with it is the expected next step, so OK stays the default.
        if (m_host.message(ToText(Tr("Firmware Upload Successful.") + "\n" + Tr("Reboot...")), UploadTitle,
                           MessageIcon::Question, MessageButtons::OkCancel) == MessageAnswer::Ok)
            sendAndWait({RebootCommand()});
        return;
    case Outcome::Succeeded:
        return;
    case Outcome::Cancelled:
        load();
        return;
    case Outcome::CutByBox:
        showUploadFailure("Kernel Size is too large.");
        return;
    case Outcome::OtherStatus:
    case Outcome::FileFailed:
        showUploadFailure("Upload fail!");
        return;
    case Outcome::Failed:
        showUploadFailure("Upload fail!");
        // The box has the whole image and may have taken it: the failure alone would say it did not.
        if (wholeImageSent)
            m_host.message(TextKey("The image was sent whole, but the device did not confirm it. Check its "
                                   "firmware version before uploading it again."),
                           UploadTitle, MessageIcon::Information);
        return;
    }
}

void MaintenancePage::showUploadFailure(const char* text) {
    m_host.message(text, UploadTitle, MessageIcon::Information);
    Label31->hide();
    Label32->hide();
}

void MaintenancePage::RebootBtnClick() {
    if (m_host.message(ToText(Tr("This will reboot the device.") + "\n" +
                              Tr("All open connections will reset. Continue?")),
                       "System Reboot", MessageIcon::Question,
                       MessageButtons::OkCancelDefaultCancel) != MessageAnswer::Ok) {
        endWithoutAction();
        return;
    }
    sendAndWait({RebootCommand()});
}

void MaintenancePage::ResetBtnClick() {
    if (m_host.message("This will restore device's default settings. Continue?", "Factory Defaults",
                       MessageIcon::Question, MessageButtons::OkCancelDefaultCancel) != MessageAnswer::Ok) {
        endWithoutAction();
        return;
    }
    sendAndWait({FactoryDefaultsCommand(), RebootCommand()});
}

void MaintenancePage::sendAndWait(std::initializer_list<DeviceCommand> commands) {
    Label31->show();
    enableActions(false);
    for (const DeviceCommand& command : commands) {
        // A box that took the command restarts (a reset is followed by its reboot); one that never
        // got it, or a command the user cancelled, is not waited for.
        if (!Delivered(m_host.send(command).verdict)) {
            // Leaves at the first failure, so later commands stay unsent; load lifts the lock that
            // enableActions set.
            load();
            return;
        }
    }
    startWait();
}

void MaintenancePage::startWait() {
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    Timer1->start();
    m_host.setConsoleEnabled(false);
}

void MaintenancePage::Timer1Timer() {
    // Tested before the bar advances, so the full bar stays in view for one tick before everything
    // is put back.
    if (ProgressBar1->value() == WaitSteps) {
        Label31->hide();
        Label32->show();
        FirmFileEdit->clear();
        ProgressBar1->setValue(0);
        ProgressBar1->hide();
        UploadBtn->setEnabled(true);
        RebootBtn->setEnabled(true);
        ResetBtn->setEnabled(true);
        m_host.setConsoleEnabled(true);
        // Stopped before the search starts: the bar is at 0 again, so another tick would begin a
        // new run of the wait.
        Timer1->stop();
        m_flow.searchAgain();
        return;
    }
    ProgressBar1->setValue(ProgressBar1->value() + WaitStep);
}

// Cancel on a confirmation: nothing is sent and no wait runs.
void MaintenancePage::endWithoutAction() {
    hideWait();
    Timer1->stop();
}

// Touches only what is on screen; a running Timer1 goes on, so both callers stop it themselves.
void MaintenancePage::hideWait() {
    Label31->hide();
    Label32->hide();
    ProgressBar1->hide();
    ProgressBar1->setValue(0);
}

// Switches all four at once. load turns them on one by one, because Upload also depends on a
// chosen file.
void MaintenancePage::enableActions(bool enabled) {
    for (QPushButton* button : {BrowseBtn, UploadBtn, RebootBtn, ResetBtn})
        button->setEnabled(enabled);
}

} // namespace tessel
