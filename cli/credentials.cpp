#include "cli/credentials.h"

#include "cli/password_source.h"
#include "cli/usage_error.h"
#include "core/console/status_rules.h"

#include <CLI/CLI.hpp>

namespace tessel::cli {

void AddLoginOptions(CLI::App& command, LoginOptions& login) {
    command.add_option("ADDRESS", login.address, "the box's IPv4 address, or its name in the config file")
        ->required();
    command.add_option("--user", login.user,
                       "the box's user (default: the named box's, TESSEL_USER, the config file's, admin)");
    command.add_flag("--password-stdin", login.passwordStdin,
                     "read the password from the first line of standard input");
}

NamedAddress ResolveBox(const std::string& given, const std::optional<std::string>& user,
                        const CommandEnvironment& environment) {
    const std::string typed = given.empty() ? environment.variable(BoxVariable).value_or("") : given;
    if (typed.empty())
        throw UsageError("give the box's ADDRESS or name, or set " + std::string(BoxVariable));
    const CliConfig& config = environment.config;
    const NamedBox* named = config.box(typed);
    // Checked before the password is asked for, so nothing is sent to a typo.
    if (!named && !IsDottedAddress(typed))
        throw UsageError("not a dotted IPv4 address nor a box of the config file: " + typed);
    std::string chosenUser = DefaultUser;
    if (user)
        chosenUser = *user;
    else if (named && named->user)
        chosenUser = *named->user;
    else if (const std::optional<std::string> variable = environment.variable(UserVariable);
             variable && !variable->empty())
        chosenUser = *variable;
    else if (config.user)
        chosenUser = *config.user;
    return {named ? named->address : typed, chosenUser};
}

DeviceCredentials CredentialsFrom(const LoginOptions& login, const CommandEnvironment& environment) {
    const NamedAddress box = ResolveBox(login.address, login.user, environment);
    const std::optional<std::string> password = ReadPassword(
        environment, login.passwordStdin, "Password for " + box.user + " at " + box.address + ": ");
    if (!password)
        throw UsageError(NoPasswordMessage(PasswordVariable));
    return DeviceCredentials{box.address, box.user, *password};
}

namespace {

std::string ReadNewSecret(const CommandEnvironment& environment, bool fromStdin, const std::string& prompt) {
    const std::optional<std::string> password =
        ReadSecret(environment, fromStdin, NewPasswordVariable, prompt);
    if (!password)
        throw UsageError(NoPasswordMessage(NewPasswordVariable));
    return *password;
}

} // namespace

NewPassword ReadNewPassword(const CommandEnvironment& environment, bool fromStdin, const std::string& what) {
    const std::string password = ReadNewSecret(environment, fromStdin, what + ": ");
    const bool typedTwice = !fromStdin && !environment.variable(NewPasswordVariable);
    return {password, typedTwice ? ReadNewSecret(environment, false, what + " again: ") : password};
}

} // namespace tessel::cli
