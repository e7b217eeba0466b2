#include "cli/box_command_registration.h"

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

} // namespace tessel::cli
