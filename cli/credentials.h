#pragma once

#include "cli/commands.h"
#include "cli/many_boxes.h"
#include "net/state_page.h"

#include <CLI/App.hpp>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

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

// ADDRESS as the command's first word (several for several boxes), --all, --jobs N, --user NAME
// and --password-stdin. Which words are boxes is settled when the command line is read, as the
// named boxes are known only then (see TakeLeadingBoxWords).
void AddLoginOptions(CLI::App& command, LoginOptions& login);

// The ADDRESS words of every box command under command: the leading words that are a dotted
// address or a box of the config file, up to the first that is neither, which goes on to the
// command's other arguments ("tessel set-names 10.0.0.5 10.0.0.6 HOST GROUP").
void TakeLeadingBoxWords(CLI::App& command, const CliConfig& config);

// The command words down from tessel: "ftp account add".
std::string CommandPathOf(const CLI::App& command);

template <typename Options> LoginOptions& LoginOf(Options& options) {
    if constexpr (std::is_same_v<Options, LoginOptions>)
        return options;
    else
        return options.login;
}

template <typename Options> OutputForm OutputFormOf(const Options& options) {
    if constexpr (requires(const Options& given) { given.output; })
        return options.output;
    else
        return OutputForm::Text;
}

// Sets run, once the command has been parsed, to call body with the parsed options: for the one
// box named as it always did, for several boxes (or --all) once per box through RunOnManyBoxes,
// each run with a copy of the options that names its box.
template <typename Options>
void RunOnEachBox(CLI::App& command, CommandRun& run, CommandBody<Options> body,
                  std::shared_ptr<Options> options) {
    command.callback([&run, &command, body, options] {
        run = [body, options, name = CommandPathOf(command)](CommandEnvironment& environment) {
            LoginOptions& login = LoginOf(*options);
            if (!login.boxes.many()) {
                login.address = login.boxes.words.empty() ? std::string() : login.boxes.words.front();
                return body(*options, environment);
            }
            return RunOnManyBoxes(
                login.boxes, login.user, login.passwordStdin, OutputFormOf(*options), name, environment,
                [body, options](const std::string& address, CommandEnvironment& boxEnvironment) {
                    Options one = *options;
                    LoginOf(one).address = address;
                    return body(one, boxEnvironment);
                });
        };
    });
}

// A subcommand of parent that logs in to a box: ADDRESS and the login options, then whatever the
// caller adds; once chosen, run calls body with the parsed options (which have a `login`), once
// per box.
template <typename Options>
CLI::App* AddBoxCommand(CLI::App& parent, CommandRun& run, const char* name, const char* description,
                        CommandBody<Options> body, const std::shared_ptr<Options>& options) {
    CLI::App* command = parent.add_subcommand(name, description);
    AddLoginOptions(*command, options->login);
    RunOnEachBox(*command, run, body, options);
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
