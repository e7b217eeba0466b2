#include "cli/credentials.h"

#include "cli/password_source.h"
#include "cli/usage_error.h"

#include <CLI/CLI.hpp>

namespace tessel::cli {

void AddLoginOptions(CLI::App& command, LoginOptions& login) {
    command.add_option("ADDRESS", login.address, "the box's IPv4 address")->required();
    command.add_option("--user", login.user, "the box's user")->capture_default_str();
    command.add_flag("--password-stdin", login.passwordStdin,
                     "read the password from the first line of standard input");
}

DeviceCredentials CredentialsFrom(const LoginOptions& login) {
    const std::optional<std::string> password =
        ReadPassword(login.passwordStdin, "Password for " + login.user + " at " + login.address + ": ");
    if (!password)
        throw UsageError(NoPasswordMessage(PasswordVariable));
    return DeviceCredentials{login.address, login.user, *password};
}

} // namespace tessel::cli
