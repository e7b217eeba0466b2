#pragma once

#include <string>

namespace tessel::cli {

constexpr const char* PasswordVariable = "TESSEL_PASSWORD";

// A secret for a command, never from the command line: the next line of standard input when
// fromStdin is set, else the environment variable, else a prompt on the terminal without echo.
std::string ReadSecret(bool fromStdin, const char* variable, const std::string& prompt);

// The login password: ReadSecret with TESSEL_PASSWORD.
std::string ReadPassword(bool fromStdin, const std::string& prompt = "Password: ");

} // namespace tessel::cli
