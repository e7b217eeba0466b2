#include "cli/box_command_registration.h"
#include "cli/box_session.h"
#include "cli/command_registration.h"
#include "cli/credentials.h"
#include "cli/json_text.h"
#include "cli/request_notes.h"
#include "cli/state_listing.h"
#include "cli/usage_error.h"
#include "cli/wait_notice.h"
#include "core/console/page_tabs.h"
#include "net/login_check.h"
#include "net/page_read.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <ostream>

namespace tessel::cli {
namespace {

struct LoginCheckOptions {
    LoginOptions login;
    OutputForm output = OutputForm::Text;
};

// The outcome is a note on standard error, as every command tells its outcome; only --json asks
// for it on standard output.
void TellAcceptedLogin(const DeviceCredentials& credentials, OutputForm form,
                       CommandEnvironment& environment) {
    if (form == OutputForm::Json)
        environment.out << JsonObject({{"address", credentials.endpoint.address},
                                       {"user", credentials.user},
                                       {"login", "accepted"}})
                        << "\n";
    else
        Note(environment, credentials.endpoint.address + ": login accepted");
}

int RunLogin(const LoginCheckOptions& options, CommandEnvironment& environment) {
    const DeviceCredentials credentials = CredentialsFrom(options.login, environment);
    // A lone read of the state page: nothing was sent before it, so no try waits for the box to
    // apply anything.
    const LoginCheck check = [&] {
        const WaitNotice notice(credentials.endpoint.address + ": login", environment.errIsTerminal);
        return CheckDeviceLogin(credentials, environment.fetchPage, FirstTry::AtOnce);
    }();
    if (check.verdict == Verdict::Answered) {
        TellAcceptedLogin(credentials, options.output, environment);
        return ExitStatus::Done;
    }
    // The verdict tells a refusal without a page (a 401 alone) apart from no answer.
    environment.err << credentials.endpoint.address << ": " << VerdictMessage(check.verdict) << "\n";
    return ExitStatusOf(check.verdict);
}

struct StateOptions {
    LoginOptions login;
    std::vector<std::string> keys;
    OutputForm output = OutputForm::Text;
    bool showSecrets = false;
    bool raw = false;
};

constexpr const char* StateHelpNote =
    "With --json the lists are arrays: share_list, allow_share, ftps_dir_list and ftps_share_list\n"
    "of {\"name\"}, ftp_ac_list of {\"name\", \"password\", \"access\", \"status\"}, lang_list of\n"
    "{\"index\", \"name\"}, disk_scan of its lines. --plain prints key<TAB>value rows.\n"
    "As text and --plain the folder and account lists are their names, a line or row each;\n"
    "--raw prints them as the box sent them (HTML).";

// Keys the page does not have are told on standard error, never printed as empty values.
int RunState(const StateOptions& options, CommandEnvironment& environment) {
    for (const std::string& key : options.keys) {
        if (!IsStateKeyName(key))
            throw UsageError("not a state page key: " + key);
    }
    BoxSession session(environment, CredentialsFrom(options.login, environment), unsigned(StatusPageIndex));
    const std::optional<std::string> page = session.readPage();
    if (!page)
        return ExitStatusOf(session.lastRead());
    const std::vector<std::string> missing = MissingKeys(*page, options.keys);
    std::vector<std::string> keys;
    for (const std::string& key : options.keys) {
        if (std::find(missing.begin(), missing.end(), key) == missing.end())
            keys.push_back(key);
    }
    // A key that the box lacks and the program does not know either is a mistyped key: the
    // command line is wrong, and nothing is printed. A key the program knows but the box lacks is
    // the box's odd answer; the other keys are still printed.
    const auto unknown = std::find_if_not(missing.begin(), missing.end(), IsKnownStateKey);
    if (unknown != missing.end()) {
        environment.err << session.address() << ": no key " << *unknown
                        << " on the state page, nor is it one tessel knows\n";
        return ExitStatus::Usage;
    }
    for (const std::string& key : missing)
        environment.err << session.address() << ": the state page lacks " << key << "\n";
    if (keys.empty() && !options.keys.empty())
        return ExitStatus::InputRefused;
    // One write for the whole listing: a large page has a great many keys.
    environment.out << StateOutput(ReadStateEntries(*page, keys, options.showSecrets), options.output,
                                   options.raw ? ListValues::Raw : ListValues::Names);
    return missing.empty() ? ExitStatus::Done : ExitStatus::InputRefused;
}

} // namespace

void AddLoginCommands(CLI::App& tessel, CommandRun& run) {
    auto login = std::make_shared<LoginCheckOptions>();
    CLI::App* loginCommand = tessel.add_subcommand("login", "check a user and password at a box");
    AddLoginOptions(*loginCommand, login->login);
    AddJsonOption(*loginCommand, login->output);
    AddHelpNote(*loginCommand,
                "With --json an accepted login prints {\"address\", \"user\", \"login\": \"accepted\"}.");
    RunOnEachBox(*loginCommand, run, RunLogin, login);

    auto state = std::make_shared<StateOptions>();
    CLI::App* stateCommand = tessel.add_subcommand("state", "print values of the box's state page");
    AddLoginOptions(*stateCommand, state->login);
    stateCommand->add_option("KEY", state->keys, "the keys to print (default: every key of the page)");
    AddOutputOptions(*stateCommand, state->output);
    stateCommand->add_flag("--show-secrets", state->showSecrets, "print passwords instead of asterisks");
    stateCommand
        ->add_flag("--raw", state->raw, "print folder and account lists as the box's HTML, not as names")
        ->excludes(stateCommand->get_option("--json"));
    AddHelpNote(*stateCommand, StateHelpNote);
    RunOnEachBox(*stateCommand, run, RunState, state);
}

} // namespace tessel::cli
