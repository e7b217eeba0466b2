#pragma once

#include "cli/command_environment.h"
#include "cli/many_boxes.h"
#include "net/page_read.h"

#include <optional>
#include <string>

namespace tessel::cli {

// What every command that logs in to a box is told: the boxes, the user, and whether the password
// comes from standard input. A run of the command works on the one box in address.
struct LoginOptions {
    std::string address;
    BoxChoice boxes;
    std::optional<std::string> user;
    bool passwordStdin = false;
};

constexpr const char* UserVariable = "TESSEL_USER";
// The box of every command that names none.
constexpr const char* BoxVariable = "TESSEL_BOX";

// The box a command names and its user: an address as typed, or the address of a box named in the
// config file; a command that names none takes TESSEL_BOX's. The user is --user, else the named box's own,
// else TESSEL_USER, else the config's, else admin. A UsageError for a word that is neither an address nor a
// named box.
struct NamedAddress {
    std::string address;
    std::string user;
};
NamedAddress ResolveBox(const std::string& given, const std::optional<std::string>& user,
                        const CommandEnvironment& environment);

// The box, the user and the password (see ReadPassword); the prompt names the user and the box.
// In a run for one of several boxes the password is the one asked once for the user (see
// SharedAnswers). A UsageError when there is no password to be had.
DeviceCredentials CredentialsFrom(const LoginOptions& login, const CommandEnvironment& environment);

constexpr const char* NewPasswordVariable = "TESSEL_NEW_PASSWORD";

// A new password and its verification: the next line of standard input when fromStdin is set
// (the login's password, if read from there, came first), else TESSEL_NEW_PASSWORD, else typed
// twice at prompts that name what it is for. Only the typed one can differ from its verification.
// Asked once for all boxes of a run for several. A UsageError when there is no password to be had.
struct NewPassword {
    std::string password;
    std::string verification;
};
NewPassword ReadNewPassword(const CommandEnvironment& environment, bool fromStdin, const std::string& what);

} // namespace tessel::cli
