#pragma once

#include "cli/command_environment.h"

#include <functional>
#include <iosfwd>
#include <string>

namespace tessel::cli {

// A question that names what it acts on and the boxes it acts on, given as one address or as
// several joined.
using BoxQuestion = std::function<std::string(const std::string& boxes)>;

// Whether to go on: yes when `yes` was given, else the answer to the question about the box at
// address, asked on the environment's terminal itself, so that a password piped to standard input
// is not taken for the answer. Without a terminal (and without `yes`) the answer is no, with a word
// on standard error. In a run for one of several boxes the question is asked once for all of them,
// naming them (see SharedAnswers).
bool Confirmed(const CommandEnvironment& environment, bool yes, const std::string& address,
               const BoxQuestion& question);

// The answer to the question on the environment's terminal; no without a terminal, told on err.
bool AnsweredYes(const CommandEnvironment& environment, const std::string& question, std::ostream& err);

} // namespace tessel::cli
