#pragma once

#include "cli/command_environment.h"

#include <optional>
#include <string>

namespace tessel::cli {

constexpr const char* PasswordVariable = "TESSEL_PASSWORD";

// A secret for a command, never from the command line: the next line of the environment's standard
// input when fromStdin is set, else its variable, else a prompt on its terminal without echo.
// None when there is no terminal to ask on: trying an empty password instead would only earn a
// refusal that hides the real cause.
std::optional<std::string> ReadSecret(const CommandEnvironment& environment, bool fromStdin,
                                      const char* variable, const std::string& prompt);

// A line typed at the process's terminal itself after the prompt, echoed only when asked; none
// without a terminal. Ctrl-C ends it with PromptInterrupted, Ctrl-D with a UsageError; either way the
// terminal is set back first.
std::optional<std::string> AskTerminal(const std::string& prompt, bool echo);

// Sets the terminal back as it was before a prompt changed it; nothing when no prompt is open.
// Safe in a signal handler.
void RestoreTerminal();

// The login password: ReadSecret with TESSEL_PASSWORD.
std::optional<std::string> ReadPassword(const CommandEnvironment& environment, bool fromStdin,
                                        const std::string& prompt);

// Why no password could be read, and the two ways to give one.
std::string NoPasswordMessage(const char* variable);

} // namespace tessel::cli
