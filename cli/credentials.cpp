#include "cli/credentials.h"

#include "cli/password_source.h"
#include "cli/usage_error.h"
#include "core/console/status_rules.h"

#include <CLI/CLI.hpp>
#include <cstdlib>

namespace tessel::cli {

void AddLoginOptions(CLI::App& command, LoginOptions& login) {
    command.add_option("ADDRESS", login.address, "the box's IPv4 address")->required();
    command.add_option("--user", login.user, "the box's user")->capture_default_str();
    command.add_flag("--password-stdin", login.passwordStdin,
                     "read the password from the first line of standard input");
}

DeviceCredentials CredentialsFrom(const LoginOptions& login) {
    // Checked before the password is asked for, so nothing is sent to a name or a typo.
    if (!IsDottedAddress(login.address))
        throw UsageError("not a dotted IPv4 address: " + login.address);
    const std::optional<std::string> password =
        ReadPassword(login.passwordStdin, "Password for " + login.user + " at " + login.address + ": ");
    if (!password)
        throw UsageError(NoPasswordMessage(PasswordVariable));
    return DeviceCredentials{login.address, login.user, *password};
}

namespace {

std::string ReadNewSecret(bool fromStdin, const std::string& prompt) {
    const std::optional<std::string> password = ReadSecret(fromStdin, NewPasswordVariable, prompt);
    if (!password)
        throw UsageError(NoPasswordMessage(NewPasswordVariable));
    return *password;
}

} // namespace

NewPassword ReadNewPassword(bool fromStdin, const std::string& what) {
    const std::string password = ReadNewSecret(fromStdin, what + ": ");
    const bool typedTwice = !fromStdin && !std::getenv(NewPasswordVariable);
    return {password, typedTwice ? ReadNewSecret(false, what + " again: ") : password};
}

} // namespace tessel::cli
