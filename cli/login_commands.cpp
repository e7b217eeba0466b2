#include "cli/commands.h"
#include "cli/credentials.h"
#include "cli/json_text.h"
#include "cli/state_listing.h"
#include "net/login_check.h"
#include "net/state_page.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

namespace tessel::cli {
namespace {

const char* LoginMessage(LoginResult result) {
    switch (result) {
    case LoginResult::Accepted:
        return "login accepted";
    case LoginResult::Refused:
        return "login refused: check the user name and password";
    case LoginResult::OtherStatus:
        return "the box answered with an unexpected status";
    case LoginResult::NoAnswer:
        return "no answer from the box";
    }
    return "";
}

// A lone read of the state page: nothing was sent before it, so no try waits for the box to
// apply anything.
constexpr FirstTry LoneRead = FirstTry::AtOnce;

int RunLogin(const LoginOptions& login) {
    const DeviceCredentials credentials = CredentialsFrom(login);
    const LoginResult result = CheckDeviceLogin(credentials, DevicePageFetcher(), LoneRead).result;
    std::printf("%s: %s\n", credentials.address.c_str(), LoginMessage(result));
    return static_cast<int>(result);
}

struct StateOptions {
    LoginOptions login;
    std::vector<std::string> keys;
    bool json = false;
    bool showSecrets = false;
};

int RunState(const StateOptions& options) {
    const DeviceCredentials credentials = CredentialsFrom(options.login);
    const HttpReply reply = FetchWithRetries(credentials, UtilityPagePath, DevicePageFetcher(), LoneRead);
    if (const LoginResult result = LoginResultOf(reply); result != LoginResult::Accepted) {
        std::fprintf(stderr, "%s: %s (the state page could not be read)\n", credentials.address.c_str(),
                     LoginMessage(result));
        return static_cast<int>(result);
    }
    const StateEntries entries = ReadStateEntries(reply.Body, options.keys, options.showSecrets);
    if (options.json) {
        std::cout << JsonObject(entries) << "\n";
    } else {
        for (const auto& [key, value] : entries)
            std::cout << key << "=" << value << "\n";
    }
    return ExitStatus::Done;
}

} // namespace

void AddLoginCommands(CLI::App& tessel, CommandRun& run) {
    auto login = std::make_shared<LoginOptions>();
    CLI::App* loginCommand = tessel.add_subcommand("login", "check a user and password at a box");
    AddLoginOptions(*loginCommand, *login);
    RunWhenChosen(*loginCommand, run, [login] { return RunLogin(*login); });

    auto state = std::make_shared<StateOptions>();
    CLI::App* stateCommand = tessel.add_subcommand("state", "print values of the box's state page");
    AddLoginOptions(*stateCommand, state->login);
    stateCommand->add_option("KEY", state->keys, "the keys to print (default: every key of the page)");
    stateCommand->add_flag("--json", state->json, "print one JSON object");
    stateCommand->add_flag("--show-secrets", state->showSecrets, "print passwords instead of asterisks");
    RunWhenChosen(*stateCommand, run, [state] { return RunState(*state); });
}

} // namespace tessel::cli
