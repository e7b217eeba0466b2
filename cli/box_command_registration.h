#pragma once

#include "cli/command_registration.h"
#include "cli/config_file.h"
#include "cli/credentials.h"
#include "cli/many_boxes.h"

#include <CLI/App.hpp>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace tessel::cli {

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
                  std::shared_ptr<Options> options, std::optional<OwnStatusWord> own = std::nullopt) {
    command.callback([&run, &command, body, options, own] {
        run = [body, options, own, name = CommandPathOf(command)](CommandEnvironment& environment) {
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
                },
                own);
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

} // namespace tessel::cli
