#pragma once

#include "cli/command_registration.h"

#include <memory>
#include <string>

namespace tessel::cli {

// A parsed tessel command line: the command to run, or, when the line itself was the whole job
// (--help, --version) or was wrong, the exit status, its text already printed.
struct ParsedCommandLine {
    CommandRun run;
    std::string commandName;
    int exitStatus = ExitStatus::Done;
    // --timeout: the whole command's seconds, 0 for no bound (then the config file's, if any).
    unsigned timeoutSeconds = 0;
    // --no-input: never ask at the terminal (also TESSEL_NO_INPUT).
    bool noInput = false;
    bool quiet = false;
    bool verbose = false;
};

// The tessel command line: every command with its options, and the global options. Once it has
// parsed a line that names a command, parsed holds that command's run and the global options.
std::unique_ptr<CLI::App> MakeCommandLine(ParsedCommandLine& parsed);

// Help and version go to the environment's standard output, a wrong line's text to its error.
ParsedCommandLine ParseCommandLine(int argc, const char* const argv[], CommandEnvironment& environment);

// Runs the chosen command in the environment; a usage error found while running is told as a
// parse error is.
int RunParsedCommand(const ParsedCommandLine& parsed, CommandEnvironment& environment);

// The whole of tessel: parses the line and runs its command; the process's exit status.
int RunCommandLine(int argc, const char* const argv[], CommandEnvironment& environment);

} // namespace tessel::cli
