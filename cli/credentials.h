#pragma once

#include "net/state_page.h"

#include <CLI/App.hpp>
#include <string>

namespace tessel::cli {

// What every command that logs in to a box is told: the box, the user, and whether the password
// comes from standard input.
struct LoginOptions {
    std::string address;
    std::string user = "admin";
    bool passwordStdin = false;
};

// ADDRESS as the command's first word, --user NAME and --password-stdin.
void AddLoginOptions(CLI::App& command, LoginOptions& login);

// The box, the user and the password (see ReadPassword); the prompt names the user and the box.
// A UsageError when there is no password to be had.
DeviceCredentials CredentialsFrom(const LoginOptions& login);

} // namespace tessel::cli
