#pragma once

#include <stdexcept>

namespace tessel::cli {

// A command line that names a command but cannot be run as given; the exit status is 64.
class UsageError final : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Ctrl-C at a prompt: the command stops, the terminal as it was; the exit status is 130.
class PromptInterrupted final : public std::runtime_error {
  public:
    PromptInterrupted() : std::runtime_error("interrupted") {}
};

} // namespace tessel::cli
