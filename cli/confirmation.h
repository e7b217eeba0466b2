#pragma once

#include "cli/command_environment.h"

#include <string>

namespace tessel::cli {

// Whether to go on: yes when `yes` was given, else the answer to the question asked on the
// environment's terminal itself, so that a password piped to standard input is not taken for the
// answer. Without a terminal (and without `yes`) the answer is no, with a word on standard error.
bool Confirmed(const CommandEnvironment& environment, bool yes, const std::string& question);

} // namespace tessel::cli
