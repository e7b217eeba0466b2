#include "cli/box_command_registration.h"
#include "cli/box_session.h"
#include "cli/command_registration.h"
#include "cli/confirmation.h"
#include "cli/credentials.h"
#include "cli/request_notes.h"
#include "cli/wait_notice.h"
#include "core/console/command_builders.h"
#include "core/console/page_tabs.h"
#include "net/page_read.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>
#include <ostream>
#include <thread>

namespace tessel::cli {
namespace {

using namespace std::chrono_literals;

// How long --wait gives a box that took the restart to go quiet, and then to answer again.
constexpr auto QuietBound = 30s;
constexpr auto RestartBound = 180s;
// The pause between two reads of the page, on top of the time a read itself takes.
constexpr auto PollInterval = 500ms;
// How long Post waits for the upload before it draws the bar again.
constexpr auto ProgressInterval = 200ms;
// The characters between the brackets. The percentage is worked out from the filled ones, so it
// moves in steps of a fortieth.
constexpr int ProgressWidth = 40;

// One structure serves all three commands; file and noReboot are bound to options by the firmware
// command alone.
struct MaintenanceOptions {
    LoginOptions login;
    bool yes = false;
    bool wait = false;
    bool noReboot = false;
    std::string file;
};

// Polls the state page until it answers as wanted; false when the bound passed first.
bool PollUntil(const CommandEnvironment& environment, const DeviceCredentials& login, bool answering,
               std::chrono::seconds bound, const char* what) {
    const WaitNotice notice(login.endpoint.address + ": " + what, environment.errIsTerminal);
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (PageWasRead(environment.fetchPage(login, UtilityPagePath)) != answering) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(PollInterval);
    }
    return true;
}

// A box that took the restart goes quiet, then answers its state page again. One that never went
// quiet did not restart, and is not said to be back.
int AwaitRestart(const CommandEnvironment& environment, const DeviceCredentials& login) {
    if (!PollUntil(environment, login, false, QuietBound, "the box to go quiet for its restart")) {
        environment.err << login.endpoint.address << ": the box still answered " << QuietBound.count()
                        << " seconds after it took the restart\n";
        return ExitStatus::TimedOut;
    }
    if (!PollUntil(environment, login, true, RestartBound, "the box to answer again after its restart")) {
        environment.err << login.endpoint.address << ": the box did not answer again within "
                        << RestartBound.count() << " seconds\n";
        return ExitStatus::TimedOut;
    }
    Note(environment, "The box answers again.");
    return ExitStatus::Done;
}

// Sends the commands in order, each only after the one before was taken; then waits for the
// restart when asked to.
int Restart(const MaintenanceOptions& options, CommandEnvironment& environment,
            std::initializer_list<DeviceCommand> commands) {
    BoxSession session(environment, CredentialsFrom(options.login, environment),
                       unsigned(MaintenancePageIndex));
    for (const DeviceCommand& command : commands) {
        if (const int status = session.send(command); status != ExitStatus::Done)
            return status;
    }
    return options.wait ? AwaitRestart(environment, session.loginState()) : ExitStatus::Done;
}

std::string BoxAddress(const MaintenanceOptions& options, const CommandEnvironment& environment) {
    return ResolveBox(options.login.address, options.login.user, environment).address;
}

int RunReboot(const MaintenanceOptions& options, CommandEnvironment& environment) {
    if (!Confirmed(environment, options.yes, BoxAddress(options, environment), [](const std::string& boxes) {
            return "Reboot " + boxes + "? All open connections will reset.";
        }))
        return ExitStatus::NothingDone;
    return Restart(options, environment, {RebootCommand()});
}

int RunReset(const MaintenanceOptions& options, CommandEnvironment& environment) {
    if (!Confirmed(environment, options.yes, BoxAddress(options, environment), [](const std::string& boxes) {
            return "Restore the default settings of " + boxes + " and reboot it?";
        }))
        return ExitStatus::NothingDone;
    return Restart(options, environment, {FactoryDefaultsCommand(), RebootCommand()});
}

void DrawProgress(std::ostream& err, const UploadProgress& progress) {
    // Each counter is read once, since the upload may move them on another thread while the bar is
    // drawn.
    const std::uint64_t total = progress.total;
    const std::uint64_t sent = progress.sent;
    // Multiplying before dividing keeps the fraction: 3,000,000 of 8,000,000 bytes gives 3,000,000
    // * 40 / 8,000,000 = 15 marks, shown as 15 * 100 / 40 = 37%. A total of zero draws a full bar
    // instead of dividing by zero.
    const int filled = total == 0 ? ProgressWidth : int(sent * ProgressWidth / total);
    char percent[16];
    std::snprintf(percent, sizeof percent, "%3d%%", filled * 100 / ProgressWidth);
    // The carriage return goes back to the start of the line, so each drawing covers the one
    // before; Post ends the line when the upload is over.
    err << "\r[" << std::string(size_t(filled), '#') << std::string(size_t(ProgressWidth - filled), ' ')
        << "] " << percent << std::flush;
}

// The upload on a worker thread while a bar on a terminal's standard error shows how far it is;
// wholeBodySent tells whether the box got every byte of it.
UploadResult Post(const CommandEnvironment& environment, const UploadRequest& request,
                  const THttpDataStream& body, bool& wholeBodySent) {
    UploadProgress progress;
    const RequestNote note(environment, "POST", request.box.endpoint, request.path);
    auto result =
        std::async(std::launch::async, [&] { return environment.upload.post(request, body, progress); });
    const bool bar = environment.errIsTerminal;
    while (result.wait_for(ProgressInterval) != std::future_status::ready) {
        if (bar)
            DrawProgress(environment.err, progress);
    }
    if (bar) {
        DrawProgress(environment.err, progress);
        environment.err << "\n";
    }
    UploadResult done = result.get();
    note.answered(done.status);
    wholeBodySent = progress.wholeBodySent();
    return done;
}

// Why the file cannot be opened for reading, in the system's words.
std::string UnreadableReason(const std::string& path) {
    // The file is opened a second time just to learn the reason. If that now succeeds, errno has
    // nothing to tell and a general text is used.
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        std::fclose(file);
        return "it could not be read";
    }
    // errno has to be read right after the failed fopen, before another call can change it.
    return std::strerror(errno);
}

int UploadStatus(std::ostream& err, const UploadResult& result, bool wholeBodySent) {
    using Outcome = UploadResult::Outcome;
    switch (result.outcome) {
    case Outcome::Redirected:
        if (!FirmwareRefused(result))
            return ExitStatus::Done;
        err << "Firmware Upload: the box refused the image\n";
        return ExitStatus::Refused;
    case Outcome::Succeeded:
        err << "Firmware Upload: the box answered without its result page; it was not rebooted\n";
        return ExitStatus::InputRefused;
    case Outcome::OtherStatus:
        if (result.status == HttpStatusUnauthorized) {
            err << "Firmware Upload: " << VerdictMessage(Verdict::LoginRefused) << "\n";
            return ExitStatus::Refused;
        }
        err << "Firmware Upload: the box answered with status " << result.status << "\n";
        return ExitStatus::InputRefused;
    case Outcome::CutByBox:
        err << "Firmware Upload: Kernel Size is too large.\n";
        return ExitStatus::TransferCut;
    case Outcome::FileFailed:
        err << "Firmware Upload: the image could not be read whole; nothing was flashed\n";
        return ExitStatus::InputRefused;
    case Outcome::Failed:
        // The box has the image and may have answered; it flashes only once it is rebooted.
        if (wholeBodySent) {
            err << "Firmware Upload: the whole image was sent, but no answer confirmed that the box took it; "
                   "it was not rebooted\n";
            return ExitStatus::Unconfirmed;
        }
        break;
    case Outcome::Cancelled:
        break;
    }
    err << "Firmware Upload: Upload fail!\n";
    return ExitStatus::Unreachable;
}

int RunFirmware(const MaintenanceOptions& options, CommandEnvironment& environment) {
    THttpDataStream body;
    switch (FirmwareUploadBody(body, options.file)) {
    case THttpDataStream::FileOutcome::Appended:
        break;
    case THttpDataStream::FileOutcome::NameUnfit:
        environment.err << "the path holds a double quote or a line break, which the upload cannot carry\n";
        return ExitStatus::InputRefused;
    case THttpDataStream::FileOutcome::CannotOpen:
        environment.err << "cannot read " << options.file << ": " << UnreadableReason(options.file) << "\n";
        return ExitStatus::InputRefused;
    }
    const UploadRequest request = FirmwareUploadRequest(CredentialsFrom(options.login, environment));
    bool wholeBodySent = false;
    const UploadResult result = Post(environment, request, body, wholeBodySent);
    const int status = UploadStatus(environment.err, result, wholeBodySent);
    if (status != ExitStatus::Done)
        return status;
    Note(environment, "Firmware Upload Successful.");
    if (options.noReboot)
        return status;
    return Restart(options, environment, {RebootCommand()});
}

// The firmware command passes false for confirm, because RunFirmware asks no question that --yes
// could answer.
void AddRestartOptions(CLI::App& command, MaintenanceOptions& options, bool confirm) {
    if (confirm)
        command.add_flag("--yes", options.yes, "do not ask first");
    command.add_flag("--wait", options.wait, "return when the box answers again after its restart");
}

} // namespace

void AddMaintenanceCommands(CLI::App& tessel, CommandRun& run) {
    auto firmware = std::make_shared<MaintenanceOptions>();
    firmware->yes = true;
    CLI::App* upload = AddBoxCommand(tessel, run, "firmware", "upload a firmware image, then reboot the box",
                                     RunFirmware, firmware);
    upload->add_option("FILE", firmware->file, "the firmware image")->required();
    upload->add_flag("--no-reboot", firmware->noReboot, "do not reboot after the box took the image");
    AddRestartOptions(*upload, *firmware, false);

    auto reboot = std::make_shared<MaintenanceOptions>();
    AddRestartOptions(*AddBoxCommand(tessel, run, "reboot", "restart the box", RunReboot, reboot), *reboot,
                      true);

    auto reset = std::make_shared<MaintenanceOptions>();
    AddRestartOptions(*AddBoxCommand(tessel, run, "reset",
                                     "restore the box's factory defaults, then restart it", RunReset, reset),
                      *reset, true);
}

} // namespace tessel::cli
