#pragma once

#include <string>

namespace tessel::cli {

constexpr const char* PasswordVariable = "TESSEL_PASSWORD";

// The password for a command, never from the command line: the first line of standard input
// when fromStdin is set, else the TESSEL_PASSWORD variable, else a prompt on the terminal
// without echo.
std::string ReadPassword(bool fromStdin, const std::string& prompt = "Password: ");

} // namespace tessel::cli
