#pragma once

#include "cli/commands.h"

#include <memory>
#include <string>

namespace tessel::cli {

// A parsed tessel command line: the command to run, or, when the line itself was the whole job
// (--help, --version) or was wrong, the exit status, its text already printed.
struct ParsedCommandLine {
    CommandRun run;
    std::string commandName;
    int exitStatus = ExitStatus::Done;
};

// The tessel command line: every command with its options, and the global options. Once it has
// parsed a line that names a command, run is set to run that command.
std::unique_ptr<CLI::App> MakeCommandLine(CommandRun& run);

ParsedCommandLine ParseCommandLine(int argc, const char* const argv[]);

// Runs the chosen command; a usage error found while running is told as a parse error is.
int RunParsedCommand(const ParsedCommandLine& parsed);

} // namespace tessel::cli
