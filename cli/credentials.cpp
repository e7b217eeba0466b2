#include "cli/credentials.h"

#include "cli/password_source.h"
#include "cli/usage_error.h"
#include "core/console/status_rules.h"

#include <CLI/CLI.hpp>

namespace tessel::cli {

void AddLoginOptions(CLI::App& command, LoginOptions& login) {
    // One word as far as the help and the completions go, yet the leading box words all land here.
    CLI::Option* address =
        command
            .add_option("ADDRESS", login.boxes.words,
                        "the box's IPv4 address, or its name in the config file; several for several boxes")
            ->expected(1)
            ->allow_extra_args()
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
            ->required();
    CLI::Option* all = command.add_flag_callback(
        "--all",
        [&login, address] {
            login.boxes.all = true;
            address->required(false);
        },
        "every box that answers a search (as `tessel discover` searches), instead of ADDRESS");
    all->excludes(address);
    command.add_option("--jobs", login.boxes.jobs, "with several boxes: how many are worked on at once")
        ->capture_default_str()
        ->check(CLI::Range(1U, MostJobs));
    command.add_option("--user", login.user,
                       "the box's user (default: the named box's, TESSEL_USER, the config file's, admin)");
    command.add_flag("--password-stdin", login.passwordStdin,
                     "read the password from the first line of standard input");
}

void TakeLeadingBoxWords(CLI::App& command, const CliConfig& config) {
    for (CLI::App* sub : command.get_subcommands({})) {
        CLI::Option* address = sub->get_option_no_throw("ADDRESS");
        if (address && address->get_multi_option_policy() == CLI::MultiOptionPolicy::TakeAll) {
            // Each word goes first to ADDRESS. The first is a box, whatever it is, as it always
            // was (ResolveBox tells what is wrong with it); after it ADDRESS takes the words that
            // name a box. The first that does not ends the boxes: ADDRESS takes no more words,
            // and the words after are checked as the other arguments always were, once the
            // command has been read. Once read, only the first word comes back to this check.
            struct Words {
                bool open = true;
                std::string first;
            };
            // With --all before them, no word is taken for a box unless it names one.
            auto words = std::make_shared<Words>();
            const CLI::Option* all = sub->get_option_no_throw("--all");
            address->check(CLI::Validator(
                               [&config, address, all, sub, words](const std::string& word) {
                                   if (address->count() == 0 && (all == nullptr || all->count() == 0)) {
                                       words->first = word;
                                       return std::string();
                                   }
                                   if (!words->open || word == words->first || IsDottedAddress(word) ||
                                       config.box(word))
                                       return std::string();
                                   if (address->count() > 0) {
                                       words->open = false;
                                       address->allow_extra_args(false);
                                       sub->validate_positionals(false);
                                   }
                                   return "not an address nor a named box: " + word;
                               },
                               "BOX")
                               .application_index(0));
            sub->validate_positionals();
        }
        TakeLeadingBoxWords(*sub, config);
    }
}

std::string CommandPathOf(const CLI::App& command) {
    std::string path = command.get_name();
    for (const CLI::App* parent = command.get_parent(); parent && parent->get_parent();
         parent = parent->get_parent())
        path.insert(0, parent->get_name() + " ");
    return path;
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
