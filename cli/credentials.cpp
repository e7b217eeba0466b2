#include "cli/credentials.h"

#include "cli/password_source.h"
#include "cli/usage_error.h"
#include "core/console/status_rules.h"

namespace tessel::cli {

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
    SharedAnswers* shared = SharedAnswers::ofThisThread();
    const std::optional<std::string> password =
        shared ? shared->password(box.user, login.passwordStdin)
               : ReadPassword(environment, login.passwordStdin,
                              "Password for " + box.user + " at " + box.address + ": ");
    if (!password)
        throw UsageError(NoPasswordMessage(PasswordVariable));
    return DeviceCredentials{BoxEndpoint{box.address}, box.user, *password};
}

namespace {

std::string ReadNewSecret(const CommandEnvironment& environment, bool fromStdin, const std::string& prompt) {
    const std::optional<std::string> password =
        ReadSecret(environment, fromStdin, NewPasswordVariable, prompt);
    if (!password)
        throw UsageError(NoPasswordMessage(NewPasswordVariable));
    return *password;
}

NewPassword ReadNewPasswordOnce(const CommandEnvironment& environment, bool fromStdin,
                                const std::string& what) {
    const std::string password = ReadNewSecret(environment, fromStdin, what + ": ");
    const bool typedTwice = !fromStdin && !environment.variable(NewPasswordVariable);
    return {password, typedTwice ? ReadNewSecret(environment, false, what + " again: ") : password};
}

} // namespace

NewPassword ReadNewPassword(const CommandEnvironment& environment, bool fromStdin, const std::string& what) {
    SharedAnswers* shared = SharedAnswers::ofThisThread();
    if (!shared)
        return ReadNewPasswordOnce(environment, fromStdin, what);
    const auto [password, verification] = shared->newPassword(what, [&](const CommandEnvironment& whole) {
        const NewPassword typed = ReadNewPasswordOnce(whole, fromStdin, what);
        return std::pair(typed.password, typed.verification);
    });
    return {password, verification};
}

} // namespace tessel::cli
