#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

namespace tessel::cli {

// The examples each command's --help shows, by the command's words ("ftp account set").
struct CommandExamples {
    const char* command;
    std::vector<const char*> lines;
};
const std::vector<CommandExamples>& Examples();

// Gives every command under `tessel` its examples and, instead of the exit table that only
// `tessel --help` shows, a pointer to it.
void AddExamplesToHelp(CLI::App& tessel);

} // namespace tessel::cli
