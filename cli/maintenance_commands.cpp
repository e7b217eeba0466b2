#include "cli/box_session.h"
#include "cli/commands.h"
#include "cli/confirmation.h"
#include "cli/credentials.h"
#include "cli/wait_notice.h"
#include "core/console/command_builders.h"
#include "core/console/page_tabs.h"
#include "net/curl_upload_transport.h"
#include "net/state_page.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <thread>
#include <unistd.h>

namespace tessel::cli {
namespace {

using namespace std::chrono_literals;

// How long --wait gives a box that took the restart to go quiet, and then to answer again.
constexpr auto QuietBound = 30s;
constexpr auto RestartBound = 180s;
constexpr auto PollInterval = 500ms;
constexpr auto ProgressInterval = 200ms;
constexpr int ProgressWidth = 40;

struct MaintenanceOptions {
    LoginOptions login;
    bool yes = false;
    bool wait = false;
    bool noReboot = false;
    std::string file;
};

bool AnswersStatePage(const DeviceCredentials& login) {
    return PageWasRead(FetchDevicePage(login.address, login.user, login.password, UtilityPagePath));
}

// Polls the state page until it answers as wanted; false when the bound passed first.
bool PollUntil(const DeviceCredentials& login, bool answering, std::chrono::seconds bound, const char* what) {
    const WaitNotice notice(login.address + ": " + what);
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (AnswersStatePage(login) != answering) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(PollInterval);
    }
    return true;
}

// A box that took the restart goes quiet, then answers its state page again. One that never went
// quiet did not restart, and is not said to be back.
int AwaitRestart(const DeviceCredentials& login) {
    if (!PollUntil(login, false, QuietBound, "the box to go quiet for its restart")) {
        std::fprintf(stderr, "%s: the box still answered %lld seconds after it took the restart\n",
                     login.address.c_str(), static_cast<long long>(QuietBound.count()));
        return ExitStatus::TimedOut;
    }
    if (!PollUntil(login, true, RestartBound, "the box to answer again after its restart")) {
        std::fprintf(stderr, "%s: the box did not answer again within %lld seconds\n", login.address.c_str(),
                     static_cast<long long>(RestartBound.count()));
        return ExitStatus::TimedOut;
    }
    std::fprintf(stderr, "The box answers again.\n");
    return ExitStatus::Done;
}

// Sends the commands in order, each only after the one before was taken; then waits for the
// restart when asked to.
int Restart(const MaintenanceOptions& options, std::initializer_list<DeviceCommand> commands) {
    BoxSession session(CredentialsFrom(options.login), unsigned(MaintenancePageIndex));
    for (const DeviceCommand& command : commands) {
        if (const int status = session.send(command); status != ExitStatus::Done)
            return status;
    }
    return options.wait ? AwaitRestart(session.loginState()) : ExitStatus::Done;
}

int RunReboot(const MaintenanceOptions& options) {
    if (!Confirmed(options.yes, "Reboot the box? All open connections will reset."))
        return ExitStatus::NothingDone;
    return Restart(options, {RebootCommand()});
}

int RunReset(const MaintenanceOptions& options) {
    if (!Confirmed(options.yes, "Restore the box's default settings and reboot it?"))
        return ExitStatus::NothingDone;
    return Restart(options, {FactoryDefaultsCommand(), RebootCommand()});
}

void DrawProgress(const UploadProgress& progress) {
    const std::uint64_t total = progress.total;
    const std::uint64_t sent = progress.sent;
    const int filled = total == 0 ? ProgressWidth : int(sent * ProgressWidth / total);
    std::fprintf(stderr, "\r[%s%s] %3d%%", std::string(size_t(filled), '#').c_str(),
                 std::string(size_t(ProgressWidth - filled), ' ').c_str(), filled * 100 / ProgressWidth);
}

// The upload on a worker thread while a bar on standard error shows how far it is.
UploadResult Post(const UploadRequest& request, const THttpDataStream& body) {
    UploadProgress progress;
    CurlUploadTransport transport;
    auto result = std::async(std::launch::async, [&] { return transport.post(request, body, progress); });
    const bool bar = isatty(STDERR_FILENO) != 0;
    while (result.wait_for(ProgressInterval) != std::future_status::ready) {
        if (bar)
            DrawProgress(progress);
    }
    if (bar) {
        DrawProgress(progress);
        std::fprintf(stderr, "\n");
    }
    return result.get();
}

// Why the file cannot be opened for reading, in the system's words.
std::string UnreadableReason(const std::string& path) {
    const int file = open(path.c_str(), O_RDONLY);
    if (file >= 0) {
        close(file);
        return "it could not be read";
    }
    return std::strerror(errno);
}

int UploadStatus(const UploadResult& result) {
    using Outcome = UploadResult::Outcome;
    switch (result.outcome) {
    case Outcome::Redirected:
        if (result.location.find("fail.htm") == std::string::npos)
            return ExitStatus::Done;
        std::fprintf(stderr, "Firmware Upload: the box refused the image\n");
        return ExitStatus::Refused;
    case Outcome::Succeeded:
        std::fprintf(stderr, "Firmware Upload: the box answered without its result page; it was not "
                             "rebooted\n");
        return ExitStatus::InputRefused;
    case Outcome::OtherStatus:
        if (result.status == HttpStatusUnauthorized) {
            std::fprintf(stderr, "Firmware Upload: %s\n", VerdictMessage(Verdict::LoginRefused));
            return ExitStatus::Refused;
        }
        std::fprintf(stderr, "Firmware Upload: the box answered with status %ld\n", result.status);
        return ExitStatus::InputRefused;
    case Outcome::CutByBox:
        std::fprintf(stderr, "Firmware Upload: Kernel Size is too large.\n");
        return ExitStatus::TransferCut;
    case Outcome::FileFailed:
        std::fprintf(stderr, "Firmware Upload: the image could not be read whole; nothing was flashed\n");
        return ExitStatus::InputRefused;
    case Outcome::Failed:
    case Outcome::Cancelled:
        break;
    }
    std::fprintf(stderr, "Firmware Upload: Upload fail!\n");
    return ExitStatus::Unreachable;
}

int RunFirmware(const MaintenanceOptions& options) {
    THttpDataStream body;
    body.AppendField("redirect", "man_firm.htm");
    body.AppendField("failure", "fail.htm");
    body.AppendField("type", "file_upload");
    switch (body.AppendFilePart("filename", options.file, "application/octet-stream")) {
    case THttpDataStream::FileOutcome::Appended:
        break;
    case THttpDataStream::FileOutcome::NameUnfit:
        std::fprintf(stderr,
                     "the path holds a double quote or a line break, which the upload cannot carry\n");
        return ExitStatus::InputRefused;
    case THttpDataStream::FileOutcome::CannotOpen:
        std::fprintf(stderr, "cannot read %s: %s\n", options.file.c_str(),
                     UnreadableReason(options.file).c_str());
        return ExitStatus::InputRefused;
    }
    body.AppendClosing();
    const DeviceCredentials login = CredentialsFrom(options.login);
    const UploadRequest request{"http://" + login.address + "/man.cgi", login.user, login.password,
                                "http://" + login.address + "/maintain.htm"};
    const int status = UploadStatus(Post(request, body));
    if (status != ExitStatus::Done)
        return status;
    std::fprintf(stderr, "Firmware Upload Successful.\n");
    if (options.noReboot)
        return status;
    return Restart(options, {RebootCommand()});
}

CLI::App* AddMaintenanceCommand(CLI::App& tessel, CommandRun& run, const char* name, const char* description,
                                int (*body)(const MaintenanceOptions&),
                                const std::shared_ptr<MaintenanceOptions>& options) {
    CLI::App* command = tessel.add_subcommand(name, description);
    AddLoginOptions(*command, options->login);
    RunWhenChosen(*command, run, [options, body] { return body(*options); });
    return command;
}

void AddRestartOptions(CLI::App& command, MaintenanceOptions& options, bool confirm) {
    if (confirm)
        command.add_flag("--yes", options.yes, "do not ask first");
    command.add_flag("--wait", options.wait, "return when the box answers again after its restart");
}

} // namespace

void AddMaintenanceCommands(CLI::App& tessel, CommandRun& run) {
    auto firmware = std::make_shared<MaintenanceOptions>();
    firmware->yes = true;
    CLI::App* upload = AddMaintenanceCommand(
        tessel, run, "firmware", "upload a firmware image, then reboot the box", RunFirmware, firmware);
    upload->add_option("FILE", firmware->file, "the firmware image")->required();
    upload->add_flag("--no-reboot", firmware->noReboot, "do not reboot after the box took the image");
    AddRestartOptions(*upload, *firmware, false);

    auto reboot = std::make_shared<MaintenanceOptions>();
    AddRestartOptions(*AddMaintenanceCommand(tessel, run, "reboot", "restart the box", RunReboot, reboot),
                      *reboot, true);

    auto reset = std::make_shared<MaintenanceOptions>();
    AddRestartOptions(*AddMaintenanceCommand(tessel, run, "reset",
                                             "restore the box's factory defaults, then restart it", RunReset,
                                             reset),
                      *reset, true);
}

} // namespace tessel::cli
