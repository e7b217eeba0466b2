#include "cli/command_line.h"

#include "cli/usage_error.h"
#include "tessel_version.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>

namespace tessel::cli {
namespace {

constexpr const char* Description =
    "The command line of Scan Tessel: find, check and manage Tessel boxes.\n"
    "Passwords come from a prompt, from standard input with --password-stdin,\n"
    "or from the TESSEL_PASSWORD variable; never from the command line.";

constexpr const char* ExitStatuses =
    "Exit status:\n"
    "  0   done\n"
    "  1   the box refused the login or the command\n"
    "  2   the box refused the input, or answered with an unexpected status\n"
    "  3   no answer from the box\n"
    "  4   firmware: the box cut the transfer (the image is too large)\n"
    "  5   disk scan --follow: the scan was not over in time\n"
    "  64  the command line is wrong, or no password could be read\n"
    "  70  an unexpected failure\n"
    "  mount: the drive mapping's result code, less 1000 from 1200 up";

} // namespace

ParsedCommandLine ParseCommandLine(int argc, const char* const argv[]) {
    ParsedCommandLine parsed;
    CLI::App tessel(Description, "tessel");
    tessel.set_version_flag("--version", std::string("tessel ") + ProjectVersion);
    tessel.footer(ExitStatuses);
    tessel.require_subcommand(1);
    AddDiscoverCommand(tessel, parsed.run);
    AddLoginCommands(tessel, parsed.run);
    AddMountCommand(tessel, parsed.run);
    AddConsoleCommands(tessel, parsed.run);
    AddMaintenanceCommands(tessel, parsed.run);
    AddFolderCommands(tessel, parsed.run);
    AddDiskCommands(tessel, parsed.run);
    AddFtpCommands(tessel, parsed.run);
    try {
        tessel.parse(argc, argv);
        parsed.commandName = tessel.get_subcommands().front()->get_name();
    } catch (const CLI::ParseError& error) {
        parsed.run = nullptr;
        const int status = tessel.exit(error);
        parsed.exitStatus = status == 0 ? ExitStatus::Done : ExitStatus::Usage;
    }
    return parsed;
}

int RunParsedCommand(const ParsedCommandLine& parsed) {
    const char* name = parsed.commandName.c_str();
    try {
        return parsed.run();
    } catch (const UsageError& error) {
        std::fprintf(stderr, "tessel %s: %s\nRun with --help for more information.\n", name, error.what());
        return ExitStatus::Usage;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tessel %s: %s\n", name, error.what());
        return ExitStatus::Internal;
    }
}

} // namespace tessel::cli
