#pragma once

#include "cli/command_environment.h"
#include "cli/output_form.h"
#include "cli/plain_text.h"

#include "core/discovery/device_list.h"

#include <CLI/App.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace tessel::cli {

// The chosen command, ready to run in the given environment; it returns the process's exit status.
using CommandRun = std::function<int(CommandEnvironment&)>;

// Exit statuses every command keeps to.
namespace ExitStatus {
constexpr int Done = 0;
constexpr int Refused = 1;
constexpr int InputRefused = 2;
constexpr int Unreachable = 3;
constexpr int TransferCut = 4;
constexpr int TimedOut = 5;
constexpr int NothingDone = 6;
// The command went out but no answer told whether the box took it.
constexpr int Unconfirmed = 7;
constexpr int Usage = 64;
constexpr int PortInUse = 69; // discover: another program holds the search's UDP port
constexpr int Internal = 70;
constexpr int Interrupted = 130;
} // namespace ExitStatus

// Another program holds the search's UDP port: no search can be made.
class SearchPortInUse final : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The boxes that answer one search made as `tessel discover` makes it, collecting answers for
// `wait`, in the order their first answers came. Throws SearchPortInUse.
std::vector<DeviceRow> SearchForBoxes(std::chrono::seconds wait, const CommandEnvironment& environment);

// Each adds its subcommand with its options to the tessel command line; when a parsed line names
// the subcommand, run is set to run it with what was parsed.
void AddDiscoverCommand(CLI::App& tessel, CommandRun& run);
void AddBoxesCommand(CLI::App& tessel, CommandRun& run);
void AddLoginCommands(CLI::App& tessel, CommandRun& run);
void AddMountCommand(CLI::App& tessel, CommandRun& run);
void AddConsoleCommands(CLI::App& tessel, CommandRun& run);
void AddMaintenanceCommands(CLI::App& tessel, CommandRun& run);
void AddFolderCommands(CLI::App& tessel, CommandRun& run);
void AddDiskCommands(CLI::App& tessel, CommandRun& run);
void AddFtpCommands(CLI::App& tessel, CommandRun& run);

// Sets run to body once the command has been parsed.
inline void RunWhenChosen(CLI::App& command, CommandRun& run, CommandRun body) {
    command.callback([&run, body = std::move(body)] { run = body; });
}

// What runs a command: the options its parse filled, and the environment it runs in.
template <typename Options> using CommandBody = int (*)(const Options&, CommandEnvironment&);

// Sets run to call body with the parsed options once the command has been parsed.
template <typename Options>
void RunWhenChosen(CLI::App& command, CommandRun& run, CommandBody<Options> body,
                   std::shared_ptr<Options> options) {
    RunWhenChosen(command, run, [body, options = std::move(options)](CommandEnvironment& environment) {
        return body(*options, environment);
    });
}

// A command word that only groups subcommands (tessel folder ...): one of them must follow.
inline CLI::App* AddCommandGroup(CLI::App& tessel, const char* name, const char* description) {
    CLI::App* group = tessel.add_subcommand(name, description);
    group->require_subcommand(1);
    return group;
}

// A note of the command's help, shown above its examples (which take the help's footer text).
inline void AddHelpNote(CLI::App& command, std::string note) {
    command.footer([note = std::move(note) + "\n"] { return note; });
}

// --json: the command prints one JSON value on standard output.
inline CLI::Option* AddJsonOption(CLI::App& command, OutputForm& form) {
    return command.add_flag_callback(
        "--json", [&form] { form = OutputForm::Json; }, "print JSON (texts from the box made valid UTF-8)");
}

// --json, and --plain for a command whose output is rows or keys with values.
inline void AddOutputOptions(CLI::App& command, OutputForm& form) {
    CLI::Option* json = AddJsonOption(command, form);
    json->excludes(command.add_flag_callback(
        "--plain", [&form] { form = OutputForm::Plain; }, PlainHelp));
}

inline void AddYesFlag(CLI::App& command, bool& yes) {
    command.add_flag("--yes", yes, "do not ask first (needed without a terminal)");
}

} // namespace tessel::cli
