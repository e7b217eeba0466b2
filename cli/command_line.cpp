#include "cli/command_line.h"

#include "cli/command_examples.h"
#include "cli/config_file.h"
#include "cli/credentials.h"
#include "cli/help_format.h"
#include "cli/password_source.h"
#include "cli/request_notes.h"
#include "cli/usage_error.h"
#include "cli/wait_notice.h"
#include "core/console/status_rules.h"
#include "platform/process_deadline.h"
#include "platform/terminal.h"
#include "tessel_version.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <exception>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

namespace tessel::cli {
namespace {

constexpr const char* Description =
    "The command line of Scan Tessel: find, check and manage Tessel boxes.\n"
    "Passwords come from a prompt, from standard input with --password-stdin,\n"
    "or from the TESSEL_PASSWORD variable; never from the command line.";

constexpr const char* ExitStatuses =
    "Outcomes and errors are told on standard error; standard output holds only what was asked for.\n\n"
    "Exit status:\n"
    "  0   done\n"
    "  1   the box refused the login or the command\n"
    "  2   the box refused the input, or answered with an unexpected status\n"
    "  3   no answer from the box, or its answer was cut off\n"
    "  4   firmware: the box cut the transfer (the image is too large)\n"
    "  5   not over in time (--timeout, disk scan --follow)\n"
    "  6   nothing done: a confirmation was declined or could not be asked (no terminal, no --yes)\n"
    "  7   the command (or the whole firmware image) was sent, but no answer confirmed that the box\n"
    "      took it (lost, cut off, or the box was gone right after): check the box before sending\n"
    "      it again\n"
    "  64  the command line is wrong (also: not a dotted IPv4 address, unknown state key), no\n"
    "      password could be read, or Ctrl-D at a prompt\n"
    "  69  discover: another program holds UDP port 14675\n"
    "  70  an unexpected failure\n"
    "  130 interrupted (Ctrl-C at a prompt)\n"
    "  mount: the drive mapping's codes come to these; see 'tessel mount --help'\n"
    "With several boxes (or --all) a result per box, each line after the box's address (--json: a\n"
    "JSON line per box); the exit status is the highest of the boxes', 0 only when every box is done.";

// The command words as typed, down to the one that runs ("ftp anonymous"), for error prefixes.
std::string CommandPath(const CLI::App& tessel) {
    std::string path;
    for (const CLI::App* command = &tessel; !command->get_subcommands().empty();) {
        command = command->get_subcommands().front();
        path += (path.empty() ? "" : " ") + command->get_name();
    }
    return path;
}

// A wrong line as the user is told of it: the command it was meant for first, as every error of
// tessel names its command, then where to read how the command is used.
std::string UsageErrorText(const std::string& commandName, const std::string& message) {
    return "tessel" + (commandName.empty() ? "" : " " + commandName) + ": " + message +
           "\nRun with --help for more information.\n";
}

// The parser's sentence about a wrong line, which starts with a capital that reads oddly after the
// command's name ("A subcommand is required"); a name in capitals ("ADDRESS is required") stays.
std::string ParserMessage(const CLI::ParseError& error) {
    std::string message = error.what();
    if (message.size() > 1 && std::isupper(static_cast<unsigned char>(message[0])) &&
        !std::isupper(static_cast<unsigned char>(message[1])))
        message[0] = char(std::tolower(static_cast<unsigned char>(message[0])));
    return message;
}

// How many single-letter edits make one word the other.
size_t EditDistance(const std::string& from, const std::string& to) {
    std::vector<size_t> row(to.size() + 1);
    for (size_t j = 0; j <= to.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= from.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= to.size(); ++j) {
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (from[i - 1] == to[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[to.size()];
}

// The first word when it is no option and names no command: "tessel bogus" is told as such, with
// the closest command when one is near, instead of as a missing command.
std::optional<std::string> UnknownCommandMessage(const CLI::App& tessel, int argc, const char* const argv[]) {
    if (argc < 2 || argv[1][0] == '-')
        return std::nullopt;
    const std::string word = argv[1];
    std::string closest;
    size_t closestDistance = word.size();
    for (const CLI::App* command : tessel.get_subcommands({})) {
        if (command->get_name() == word)
            return std::nullopt;
        const size_t distance = EditDistance(word, command->get_name());
        if (distance < closestDistance && distance <= 2) {
            closest = command->get_name();
            closestDistance = distance;
        }
    }
    std::string message = "tessel: no command '" + word + "'";
    if (!closest.empty())
        message += "; did you mean '" + closest + "'?";
    return message + "\nRun 'tessel --help' for the commands.\n";
}

// The whole command ran out of time: the prompt's terminal settings and the wait line are put
// right before the process ends at once. Only async-signal-safe calls.
void PutTerminalRight() {
    EraseWaitLine();
    RestoreTerminal();
}

void StartTimeout(unsigned seconds) {
    EndProcessAt({.seconds = seconds,
                  .beforeEnd = PutTerminalRight,
                  .message = "\ntessel: not over within the --timeout; stopped\n",
                  .exitStatus = ExitStatus::TimedOut});
}

constexpr const char* NoInputVariable = "TESSEL_NO_INPUT";
// The help's width, as the shells and many programs take it (see HelpWidth).
constexpr const char* HelpWidthVariable = "COLUMNS";

// The user's config file into the environment; what is wrong with it, if anything. Read before
// the line is parsed, as the named boxes tell a box's word from the words after it.
std::optional<std::string> ReadUserConfig(CommandEnvironment& environment) {
    const std::optional<std::string> path = ConfigPath(environment.variable);
    if (!path)
        return std::nullopt;
    try {
        environment.config = LoadConfig(*path);
    } catch (const ConfigError& error) {
        return std::string("tessel: config file ") + error.what() + "\n";
    }
    return std::nullopt;
}

// With TESSEL_BOX set a command's box may be left out: its ADDRESS then takes only a word that is
// an address or a named box, and any other word goes on to the arguments after it
// ("tessel state host_name" reads host_name of the box TESSEL_BOX names).
void LetTheBoxBeLeftOut(CLI::App& command, const CliConfig& config) {
    for (CLI::App* sub : command.get_subcommands({})) {
        if (CLI::Option* address = sub->get_option_no_throw("ADDRESS")) {
            address->required(false);
            address->check(CLI::Validator(
                [&config](const std::string& word) {
                    return IsDottedAddress(word) || config.box(word)
                               ? std::string()
                               : "not an address nor a named box: " + word;
                },
                "BOX"));
            sub->validate_positionals();
        }
        LetTheBoxBeLeftOut(*sub, config);
    }
}

// What the user set beside the command line: the config file's --timeout default, and whether
// the terminal may be asked.
void TakeUserSettings(ParsedCommandLine& parsed, CommandEnvironment& environment) {
    if (parsed.timeoutSeconds == 0 && environment.config.timeoutSeconds)
        parsed.timeoutSeconds = *environment.config.timeoutSeconds;
    environment.quiet = parsed.quiet;
    environment.verbose = parsed.verbose;
    if (parsed.quiet)
        environment.errIsTerminal = false;
    environment.fetchPage = NotedPageFetcher(environment, std::move(environment.fetchPage));
    const std::optional<std::string> noInput = environment.variable(NoInputVariable);
    if (parsed.noInput || (noInput && !noInput->empty() && *noInput != "0"))
        environment.askTerminal = [](const std::string&, bool) { return std::optional<std::string>(); };
}

} // namespace

std::unique_ptr<CLI::App> MakeCommandLine(ParsedCommandLine& parsed) {
    auto commandLine = std::make_unique<CLI::App>(Description, "tessel");
    CLI::App& tessel = *commandLine;
    CommandRun& run = parsed.run;
    // Before the commands are added: each takes its help flag from here.
    tessel.set_help_flag("-h,--help", "print this help and exit");
    tessel.set_version_flag("-V,--version", std::string("tessel ") + ProjectVersion,
                            "print the version and exit");
    tessel.footer(ExitStatuses);
    tessel.require_subcommand(1);
    tessel
        .add_option("--timeout", parsed.timeoutSeconds,
                    "stop the whole command after this many seconds (exit 5)")
        ->check(CLI::Range(1, LongestTimeoutSeconds));
    tessel.add_flag("-q,--quiet", parsed.quiet, "tell errors only: no notes, no wait line, no progress bar");
    tessel.add_flag("-v,--verbose", parsed.verbose,
                    "tell every request to the box on standard error: method, URL (passwords hidden), "
                    "status and time");
    tessel.add_flag("--no-input", parsed.noInput,
                    "never ask at the terminal: no password prompt, no confirmation (as TESSEL_NO_INPUT)");
    // The global options may follow the command word as well.
    tessel.fallthrough();
    AddDiscoverCommand(tessel, run);
    AddBoxesCommand(tessel, run);
    AddLoginCommands(tessel, run);
    AddMountCommand(tessel, run);
    AddConsoleCommands(tessel, run);
    AddMaintenanceCommands(tessel, run);
    AddFolderCommands(tessel, run);
    AddDiskCommands(tessel, run);
    AddFtpCommands(tessel, run);
    AddExamplesToHelp(tessel);
    return commandLine;
}

ParsedCommandLine ParseCommandLine(int argc, const char* const argv[], CommandEnvironment& environment) {
    ParsedCommandLine parsed;
    const std::unique_ptr<CLI::App> commandLine = MakeCommandLine(parsed);
    CLI::App& tessel = *commandLine;
    UseHelpFormat(tessel, std::make_shared<HelpFormat>(
                              HelpWidth(environment.variable(HelpWidthVariable), StandardOutputColumns())));
    if (argc == 2 && std::string_view(argv[1]) == "help") {
        environment.out << tessel.help();
        return parsed;
    }
    if (const std::optional<std::string> unknown = UnknownCommandMessage(tessel, argc, argv)) {
        environment.err << *unknown;
        parsed.exitStatus = ExitStatus::Usage;
        return parsed;
    }
    const std::optional<std::string> configFault = ReadUserConfig(environment);
    TakeLeadingBoxWords(tessel, environment.config);
    if (const std::optional<std::string> box = environment.variable(BoxVariable); box && !box->empty())
        LetTheBoxBeLeftOut(tessel, environment.config);
    try {
        tessel.parse(argc, argv);
        parsed.commandName = CommandPath(tessel);
    } catch (const CLI::ParseError& error) {
        parsed.run = nullptr;
        // --help and --version end the parse this way too: their text is the whole job.
        if (error.get_exit_code() == 0) {
            tessel.exit(error, environment.out, environment.err);
            parsed.exitStatus = ExitStatus::Done;
        } else {
            environment.err << UsageErrorText(CommandPath(tessel), ParserMessage(error));
            parsed.exitStatus = ExitStatus::Usage;
        }
        return parsed;
    }
    // A broken config file stops every command, but not --help or a wrong line, told above.
    if (configFault) {
        environment.err << *configFault;
        parsed.run = nullptr;
        parsed.exitStatus = ExitStatus::Usage;
        return parsed;
    }
    TakeUserSettings(parsed, environment);
    return parsed;
}

int RunParsedCommand(const ParsedCommandLine& parsed, CommandEnvironment& environment) {
    const std::string& name = parsed.commandName;
    StartTimeout(parsed.timeoutSeconds);
    try {
        return parsed.run(environment);
    } catch (const PromptInterrupted&) {
        environment.err << "tessel " << name << ": interrupted\n";
        return ExitStatus::Interrupted;
    } catch (const UsageError& error) {
        environment.err << UsageErrorText(name, error.what());
        return ExitStatus::Usage;
    } catch (const std::exception& error) {
        environment.err << "tessel " << name << ": " << error.what() << "\n";
        return ExitStatus::Internal;
    }
}

int RunCommandLine(int argc, const char* const argv[], CommandEnvironment& environment) {
    const ParsedCommandLine parsed = ParseCommandLine(argc, argv, environment);
    return parsed.run ? RunParsedCommand(parsed, environment) : parsed.exitStatus;
}

} // namespace tessel::cli
