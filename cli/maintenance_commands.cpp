#include "cli/commands.h"
#include "cli/confirmation.h"
#include "cli/credentials.h"
#include "console/command_builders.h"
#include "console/page_tabs.h"
#include "net/curl_command_transport.h"
#include "net/curl_upload_transport.h"
#include "net/state_page.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <future>
#include <iostream>
#include <thread>
#include <unistd.h>

namespace tessel::cli {
namespace {

using namespace std::chrono_literals;

// How long --wait gives a restarting box before it counts as gone.
constexpr auto RestartBound = 180s;
// A box takes a moment to stop answering after it took the command.
constexpr auto RestartGrace = 3s;
constexpr auto ProgressInterval = 200ms;
constexpr int ProgressWidth = 40;

struct MaintenanceOptions {
    LoginOptions login;
    bool yes = false;
    bool wait = false;
    bool noReboot = false;
    std::string file;
};

// The commands' messages on the terminal; only an unreachable box counts as a failure here.
class TerminalConsole final : public CommandConsole {
  public:
    explicit TerminalConsole(DeviceCredentials login) : m_login(std::move(login)) {}

    DeviceCredentials loginState() const override { return m_login; }
    void setLoginPassword(const std::string&) override {}
    void setCurrentDeviceAddress(const std::string&) override {}
    unsigned activePageIndex() const override { return unsigned(MaintenancePageIndex); }
    void showMessage(const std::string& text, const std::string& title, MessageIcon) override {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    }
    void returnToDeviceSearch() override {}
    void reloadPage(unsigned) override {}

  private:
    DeviceCredentials m_login;
};

int SendEach(const DeviceCredentials& login, std::initializer_list<DeviceCommand> commands) {
    CommandPauseMs = StandardCommandPauseMs;
    TerminalConsole console(login);
    CurlCommandTransport transport;
    for (const DeviceCommand& command : commands) {
        if (SendDeviceCommandTries(command, console, transport).result == CommandResult::Unreachable)
            return ExitStatus::Unreachable;
    }
    return ExitStatus::Done;
}

// The box went silent and answers its state page again, or the bound passed.
int AwaitRestart(const DeviceCredentials& login) {
    std::this_thread::sleep_for(RestartGrace);
    const auto deadline = std::chrono::steady_clock::now() + RestartBound;
    while (std::chrono::steady_clock::now() < deadline) {
        bool failed = false;
        ReadUtilityPage(login, [&failed] { failed = true; });
        if (!failed) {
            std::printf("The box answers again.\n");
            return ExitStatus::Done;
        }
        std::this_thread::sleep_for(1s);
    }
    std::fprintf(stderr, "the box did not answer again within %lld seconds\n",
                 static_cast<long long>(RestartBound.count()));
    return ExitStatus::Unreachable;
}

int Restart(const MaintenanceOptions& options, std::initializer_list<DeviceCommand> commands) {
    const DeviceCredentials login = CredentialsFrom(options.login);
    const int status = SendEach(login, commands);
    if (status != ExitStatus::Done || !options.wait)
        return status;
    return AwaitRestart(login);
}

int RunReboot(const MaintenanceOptions& options) {
    if (!Confirmed(options.yes, "Reboot the box? All open connections will reset."))
        return ExitStatus::InputRefused;
    return Restart(options, {RebootCommand()});
}

int RunReset(const MaintenanceOptions& options) {
    if (!Confirmed(options.yes, "Restore the box's default settings and reboot it?"))
        return ExitStatus::InputRefused;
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

int UploadStatus(const UploadResult& result) {
    using Outcome = UploadResult::Outcome;
    switch (result.outcome) {
    case Outcome::Redirected:
        if (result.location.find("fail.htm") == std::string::npos)
            return ExitStatus::Done;
        std::fprintf(stderr, "Firmware Upload: the box refused the image\n");
        return ExitStatus::Refused;
    case Outcome::Succeeded:
        return ExitStatus::Done;
    case Outcome::OtherStatus:
        std::fprintf(stderr, "Firmware Upload: the box answered with status %ld\n", result.status);
        return ExitStatus::Refused;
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
        std::fprintf(stderr, "cannot read %s\n", options.file.c_str());
        return ExitStatus::InputRefused;
    }
    body.AppendClosing();
    const DeviceCredentials login = CredentialsFrom(options.login);
    const UploadRequest request{"http://" + login.address + "/man.cgi", login.user, login.password,
                                "http://" + login.address + "/maintain.htm"};
    const int status = UploadStatus(Post(request, body));
    if (status != ExitStatus::Done)
        return status;
    std::printf("Firmware Upload Successful.\n");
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
