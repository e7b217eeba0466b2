#pragma once

#include "cli/commands.h"
#include "net/state_page.h"

#include <CLI/App.hpp>
#include <memory>
#include <optional>
#include <string>

namespace tessel::cli {

// What every command that logs in to a box is told: the box, the user, and whether the password
// comes from standard input.
struct LoginOptions {
    std::string address;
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

// ADDRESS as the command's first word, --user NAME and --password-stdin.
void AddLoginOptions(CLI::App& command, LoginOptions& login);

// A subcommand of parent that logs in to a box: ADDRESS and the login options, then whatever the
// caller adds; once chosen, run calls body with the parsed options (which have a `login`).
template <typename Options>
CLI::App* AddBoxCommand(CLI::App& parent, CommandRun& run, const char* name, const char* description,
                        CommandBody<Options> body, const std::shared_ptr<Options>& options) {
    CLI::App* command = parent.add_subcommand(name, description);
    AddLoginOptions(*command, options->login);
    RunWhenChosen(*command, run, body, options);
    return command;
}

// A subcommand added by AddBoxSubcommand and the options its parse fills.
template <typename Options> struct BoxSubcommand {
    CLI::App* app;
    std::shared_ptr<Options> options;
};

// AddBoxCommand with options of its own.
template <typename Options>
BoxSubcommand<Options> AddBoxSubcommand(CLI::App& parent, CommandRun& run, const char* name,
                                        const char* description, CommandBody<Options> body) {
    auto options = std::make_shared<Options>();
    return {AddBoxCommand(parent, run, name, description, body, options), options};
}

// The box, the user and the password (see ReadPassword); the prompt names the user and the box.
// A UsageError when there is no password to be had.
DeviceCredentials CredentialsFrom(const LoginOptions& login, const CommandEnvironment& environment);

constexpr const char* NewPasswordVariable = "TESSEL_NEW_PASSWORD";

// A new password and its verification: the next line of standard input when fromStdin is set
// (the login's password, if read from there, came first), else TESSEL_NEW_PASSWORD, else typed
// twice at prompts that name what it is for. Only the typed one can differ from its verification.
// A UsageError when there is no password to be had.
struct NewPassword {
    std::string password;
    std::string verification;
};
NewPassword ReadNewPassword(const CommandEnvironment& environment, bool fromStdin, const std::string& what);

} // namespace tessel::cli
