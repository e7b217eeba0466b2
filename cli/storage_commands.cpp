// tessel folder and tessel disk: the File Server and Disk Utility pages on the command line.
#include "cli/box_command_registration.h"
#include "cli/box_listings.h"
#include "cli/box_session.h"
#include "cli/command_registration.h"
#include "cli/confirmation.h"
#include "cli/credentials.h"
#include "cli/input_checks.h"
#include "core/console/command_builders.h"
#include "core/console/disk_rules.h"
#include "core/console/name_rules.h"
#include "core/console/page_tabs.h"
#include "net/page_values.h"
#include "platform/text_key.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <functional>
#include <ostream>
#include <thread>

namespace tessel::cli {
namespace {

using namespace std::chrono_literals;

constexpr const char* FileServerTitle = "File Server";
constexpr WindowField SleepTimeField{TextKey("Disk Tools"), TextKey("Sleep Time"), SleepTimeFieldLength};
constexpr auto ScanPollInterval = 2s;
constexpr int DefaultScanTimeoutSeconds = 300;
constexpr int LongestScanTimeoutSeconds = 24 * 3600;

// One type serves all the folder subcommands: each binds just the fields it needs, and the others
// keep their defaults.
struct FolderOptions {
    LoginOptions login;
    std::string name;
    std::string newName;
    OutputForm output = OutputForm::Text;
    bool yes = false;
};

struct DiskOptions {
    LoginOptions login;
    // Kept as typed, so that CheckSleepTime judges the user's own text and the same text goes into
    // the command.
    std::string minutes;
    OutputForm output = OutputForm::Text;
    bool yes = false;
    bool follow = false;
    int timeoutSeconds = DefaultScanTimeoutSeconds;
};

// Which of the box's folder lists a folder is looked up in.
enum class FolderList { All, Shared };

// Logs in, reads the state page and finds the folder the user named in the given list; then
// act gets the session and the box's own bytes for the folder.
int WithFolder(BoxSession& session, const std::string& typed, FolderList list,
               const std::function<int(const std::string&)>& act) {
    // An empty state means the read failed; lastRead then supplies the exit status.
    const std::optional<BoxState> box = session.readState();
    if (!box)
        return ExitStatusOf(session.lastRead());
    // Unsharing and setting a password look in the sharing list, so a folder that exists but is
    // not shared is refused before any command is sent.
    const bool shared = list == FolderList::Shared;
    const std::optional<std::string> folder =
        MatchBoxName(OptionListValues(shared ? box->allowedShares : box->folders), typed);
    if (!folder) {
        session.environment().err << "no folder \"" << typed << "\" in the box's "
                                  << (shared ? "sharing list" : "folder list") << "\n";
        return ExitStatus::InputRefused;
    }
    return act(*folder);
}

BoxSession FileServerSession(const LoginOptions& login, CommandEnvironment& environment) {
    return BoxSession(environment, CredentialsFrom(login, environment), FileServerPageIndex);
}

int RunFolderList(const FolderOptions& options, CommandEnvironment& environment) {
    BoxSession session = FileServerSession(options.login, environment);
    const std::optional<BoxState> box = session.readState();
    if (!box)
        return ExitStatusOf(session.lastRead());
    const std::vector<FolderEntry> folders = FolderEntries(*box);
    environment.out << FoldersOutput(folders, options.output);
    return ExitStatus::Done;
}

int RunFolderCreate(const FolderOptions& options, CommandEnvironment& environment) {
    const std::string name = TrimSpaceAndControls(options.name);
    if (const std::optional<Refusal> refusal = CheckNewName(name, CreateFolderWording))
        return Refuse(environment.err, *refusal, name);
    return FileServerSession(options.login, environment)
        .send(CreateFolderCommand(name, FileServerCommandPage));
}

int RunFolderRename(const FolderOptions& options, CommandEnvironment& environment) {
    const std::string newName = TrimSpaceAndControls(options.newName);
    if (const std::optional<Refusal> refusal = CheckNewName(newName, RenameFolderWording))
        return Refuse(environment.err, *refusal, newName);
    BoxSession session = FileServerSession(options.login, environment);
    return WithFolder(session, options.name, FolderList::All, [&](const std::string& folder) {
        return session.send(RenameFolderCommand(newName, folder, FileServerCommandPage));
    });
}

// The folder is found before the question, so that the question names a folder the box has.
int RunFolderDelete(const FolderOptions& options, CommandEnvironment& environment) {
    BoxSession session = FileServerSession(options.login, environment);
    return WithFolder(session, options.name, FolderList::All, [&](const std::string& folder) {
        if (!Confirmed(environment, options.yes, session.address(), [&folder](const std::string& boxes) {
                return "Delete folder " + folder + " on " + boxes + " and everything in it?";
            }))
            return int(ExitStatus::NothingDone);
        return session.send(DeleteFolderCommand(folder, FileServerCommandPage));
    });
}

int RunFolderShare(const FolderOptions& options, CommandEnvironment& environment) {
    BoxSession session = FileServerSession(options.login, environment);
    return WithFolder(session, options.name, FolderList::All, [&](const std::string& folder) {
        if (const std::optional<Refusal> refusal = CheckFolderLength(folder, FileServerTitle))
            return Refuse(environment.err, *refusal, folder);
        return session.send(ShareFolderCommand(folder));
    });
}

int RunFolderUnshare(const FolderOptions& options, CommandEnvironment& environment) {
    BoxSession session = FileServerSession(options.login, environment);
    return WithFolder(session, options.name, FolderList::Shared,
                      [&](const std::string& folder) { return session.send(UnshareFolderCommand(folder)); });
}

// The share password dialog trims both entries before it checks them.
int RunFolderPassword(const FolderOptions& options, CommandEnvironment& environment) {
    BoxSession session = FileServerSession(options.login, environment);
    const NewPassword typed = ReadNewPassword(environment, options.login.passwordStdin, "New share password");
    const std::string password = TrimSpaceAndControls(typed.password);
    const std::string verification = TrimSpaceAndControls(typed.verification);
    if (const std::optional<Refusal> refusal = CheckPasswordEntries(password, verification, FileServerTitle))
        return Refuse(environment.err, *refusal);
    return WithFolder(session, options.name, FolderList::Shared, [&](const std::string& folder) {
        return session.send(SharePasswordCommand(folder, password, verification));
    });
}

BoxSession DiskSession(const LoginOptions& login, CommandEnvironment& environment) {
    return BoxSession(environment, CredentialsFrom(login, environment), DiskUtilityPageIndex);
}

int RunDiskShow(const DiskOptions& options, CommandEnvironment& environment) {
    BoxSession session = DiskSession(options.login, environment);
    const std::optional<BoxState> box = session.readState();
    if (!box)
        return ExitStatusOf(session.lastRead());
    const DiskReport disk = DiskReportOf(*box);
    environment.out << DiskOutput(disk, options.output);
    return ExitStatus::Done;
}

int RunDiskSleep(const DiskOptions& options, CommandEnvironment& environment) {
    if (const std::optional<Refusal> refusal = CheckFieldLength(options.minutes, SleepTimeField))
        return Refuse(environment.err, *refusal);
    if (const std::optional<Refusal> refusal = CheckSleepTime(options.minutes))
        return Refuse(environment.err, *refusal, options.minutes);
    return DiskSession(options.login, environment).send(DiskSleepCommand(options.minutes));
}

// Reads the scan result every few seconds and prints it whenever it changed, until the result
// says the scan is over or the time is up. As JSON, only the result of a scan that is over is printed.
void PrintLines(std::ostream& out, const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        out << line << "\n";
    // Flushed after each batch so that a reader on a pipe sees progress while the scan runs, not
    // only at the end.
    out << std::flush;
}

// Each round reads, prints, tests for the end and then sleeps. With a limit of 5 seconds and
// instant reads, the reads fall at 0, 2, 4 and 5 seconds, and after the last one the function
// gives up with TimedOut.
int FollowScan(BoxSession& session, std::chrono::seconds limit, OutputForm form) {
    CommandEnvironment& environment = session.environment();
    // A steady clock keeps the limit right when the system time is changed during the wait.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Starts without a value, which differs from any text, so the first result counts as changed
    // even when it is empty.
    std::optional<std::string> shown;
    while (true) {
        const std::optional<BoxState> box = session.readState();
        // One failed read ends the following; this loop does not try again.
        if (!box)
            return ExitStatusOf(session.lastRead());
        if (box->diskScanResult != shown) {
            shown = box->diskScanResult;
            // The whole result is printed again at each change, not just the lines that are new.
            if (form == OutputForm::Text)
                PrintLines(environment.out, ScanReportLines(*shown));
        }
        // Tested before the deadline, so a scan found finished on the last read still counts as
        // done.
        if (ScanIsOver(*shown)) {
            if (form == OutputForm::Json)
                environment.out << ScanResultJson(ScanReportLines(*shown)) << "\n";
            return ExitStatus::Done;
        }
        // Measured after the read, because the read itself uses up part of the time.
        const auto left = deadline - std::chrono::steady_clock::now();
        // On a timeout the JSON form has printed no result at all, while the text form has already
        // shown what came so far.
        if (left <= std::chrono::steady_clock::duration::zero()) {
            environment.err << "the scan was not over within " << limit.count() << " seconds\n";
            return ExitStatus::TimedOut;
        }
        // The last read falls on the deadline, not a whole interval before it.
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(ScanPollInterval, left));
    }
}

int RunDiskScan(const DiskOptions& options, CommandEnvironment& environment) {
    BoxSession session = DiskSession(options.login, environment);
    const int status = session.send(StartDiskScanCommand());
    // The scan is followed only once the box has taken the start command; otherwise the status of
    // that command is the result.
    if (status != ExitStatus::Done || !options.follow)
        return status;
    return FollowScan(session, std::chrono::seconds(options.timeoutSeconds), options.output);
}

// The console offers to delete the scan's messages only when the box reports some.
int RunDiskClear(const DiskOptions& options, CommandEnvironment& environment) {
    BoxSession session = DiskSession(options.login, environment);
    const std::optional<BoxState> box = session.readState();
    if (!box)
        return ExitStatusOf(session.lastRead());
    // Having nothing to clear is not a failure: the user is told, no command is sent and the
    // status is Done.
    if (!box->scanErrorsToClear()) {
        environment.err << "There are no scan messages to clear.\n";
        return ExitStatus::Done;
    }
    return session.send(ClearScanErrorsCommand());
}

int RunDiskFormat(const DiskOptions& options, CommandEnvironment& environment) {
    const std::string address = ResolveBox(options.login.address, options.login.user, environment).address;
    if (!Confirmed(environment, options.yes, address, [](const std::string& boxes) {
            return "Format the disk of " + boxes + ", erasing all data on it?";
        }))
        return ExitStatus::NothingDone;
    return DiskSession(options.login, environment).send(FormatDiskCommand());
}

} // namespace

// Builds the folder group. Each add_option binds a field of that subcommand's options object,
// which CLI11 fills later during parsing, so the object has to live until the command has run.
void AddFolderCommands(CLI::App& tessel, CommandRun& run) {
    CLI::App* folder =
        AddCommandGroup(tessel, "folder", "list, create, rename, delete and share the box's folders");
    AddHelpNote(*folder,
                "Folders are named as `tessel folder list` prints them. New names: at most 12 letters,\n"
                "digits, '-', '_' or '='.");
    // Naming the options type here lets each call below pass a plain function as the body.
    const auto command = [&](const char* name, const char* description, CommandBody<FolderOptions> body) {
        return AddBoxSubcommand(*folder, run, name, description, body);
    };

    const auto list = command("list", "list every folder and whether it is shared", RunFolderList);
    AddOutputOptions(*list.app, list.options->output);

    const auto create = command("create", "create a folder", RunFolderCreate);
    create.app->add_option("NAME", create.options->name, "the new folder's name")->required();

    const auto rename = command("rename", "rename a folder", RunFolderRename);
    // CLI11 fills positional arguments in the order they are added, so OLD must be registered
    // before NEW.
    rename.app->add_option("OLD", rename.options->name, "the folder")->required();
    rename.app->add_option("NEW", rename.options->newName, "its new name")->required();

    const auto remove = command("delete", "delete a folder and everything in it", RunFolderDelete);
    remove.app->add_option("NAME", remove.options->name, "the folder")->required();
    AddYesFlag(*remove.app, remove.options->yes);

    const auto share = command("share", "share a folder on the network", RunFolderShare);
    // The length is not checked by the parser; RunFolderShare does that once it knows the box's
    // name for the folder.
    share.app->add_option("NAME", share.options->name, "the folder (at most 12 bytes)")->required();

    const auto unshare = command("unshare", "stop sharing a folder", RunFolderUnshare);
    unshare.app->add_option("NAME", unshare.options->name, "the shared folder")->required();

    const auto password =
        command("password", "set a shared folder's password (empty: none)", RunFolderPassword);
    password.app->add_option("NAME", password.options->name, "the shared folder")->required();
    AddHelpNote(*password.app,
                "The new password (at most 12 bytes) is asked twice; with --password-stdin it is the "
                "next line\nof standard input, or it comes from the TESSEL_NEW_PASSWORD variable.");
}

void AddDiskCommands(CLI::App& tessel, CommandRun& run) {
    CLI::App* disk = AddCommandGroup(tessel, "disk", "the box's disk: sleep time, scan, format");
    const auto command = [&](const char* name, const char* description, CommandBody<DiskOptions> body) {
        return AddBoxSubcommand(*disk, run, name, description, body);
    };

    const auto show = command("show", "print the sleep time and the last scan's result", RunDiskShow);
    AddOutputOptions(*show.app, show.options->output);

    // There is no range check here because the value stays text; RunDiskSleep refuses a bad one.
    const auto sleep = command("sleep", "set the minutes before the disk sleeps", RunDiskSleep);
    sleep.app->add_option("MINUTES", sleep.options->minutes, "0 (never), or 5 to 60; digits only")
        ->required();

    const auto scan = command("scan", "start a scan of the disk", RunDiskScan);
    // The option is kept because --json below has to refer to it.
    CLI::Option* follow = scan.app->add_flag(
        "--follow", scan.options->follow,
        "print the result as it changes until the scan is over (it no longer says \"please "
        "wait\")");
    // JSON is printed only by FollowScan, so the parser rejects --json without --follow rather
    // than let it do nothing.
    AddJsonOption(*scan.app, scan.options->output)->needs(follow);
    AddHelpNote(*scan.app, "With --follow --json the result of the scan once it is over prints as "
                           "{\"scan_result\": [lines]}.");
    // The parser rejects values outside 1 to 86400, so FollowScan gets a positive limit; the help
    // shows the default of 300.
    scan.app->add_option("--timeout", scan.options->timeoutSeconds, "seconds --follow waits at most")
        ->capture_default_str()
        ->check(CLI::Range(1, LongestScanTimeoutSeconds));

    command("clear", "delete the scan's error messages", RunDiskClear);

    const auto format = command("format", "format the disk, erasing all data", RunDiskFormat);
    AddYesFlag(*format.app, format.options->yes);
}

} // namespace tessel::cli
