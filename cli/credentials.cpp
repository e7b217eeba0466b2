#include "cli/credentials.h"

#include "cli/password_source.h"
#include "cli/usage_error.h"
#include "core/console/status_rules.h"

#include <CLI/CLI.hpp>

namespace tessel::cli {

void AddLoginOptions(CLI::App& command, LoginOptions& login) {
    command.add_option("ADDRESS", login.address, "the box's IPv4 address")->required();
    command.add_option("--user", login.user, "the box's user")->capture_default_str();
    command.add_flag("--password-stdin", login.passwordStdin,
                     "read the password from the first line of standard input");
}

DeviceCredentials CredentialsFrom(const LoginOptions& login, const CommandEnvironment& environment) {
    // Checked before the password is asked for, so nothing is sent to a name or a typo.
    if (!IsDottedAddress(login.address))
        throw UsageError("not a dotted IPv4 address: " + login.address);
    const std::optional<std::string> password = ReadPassword(
        environment, login.passwordStdin, "Password for " + login.user + " at " + login.address + ": ");
    if (!password)
        throw UsageError(NoPasswordMessage(PasswordVariable));
    return DeviceCredentials{login.address, login.user, *password};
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
