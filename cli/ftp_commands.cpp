// tessel ftp: the FTP Server and Modify FTP pages on the command line.
#include "cli/box_command_registration.h"
#include "cli/box_listings.h"
#include "cli/box_session.h"
#include "cli/command_registration.h"
#include "cli/confirmation.h"
#include "cli/credentials.h"
#include "cli/input_checks.h"
#include "cli/usage_error.h"
#include "core/console/command_builders.h"
#include "core/console/ftp_rules.h"
#include "core/console/name_rules.h"
#include "core/console/page_tabs.h"
#include "net/page_values.h"
#include "platform/text_key.h"

#include <CLI/CLI.hpp>
#include <functional>
#include <ostream>

namespace tessel::cli {
namespace {

constexpr const char* ModifyAccountTitle = "Modify FTP Account";
constexpr const char* AccountFoldersTitle = "Modify FTP Account Folder List";
constexpr WindowField FtpPortField{TextKey("FTP Configuration"), TextKey("Port"), FtpPortFieldLength};

// One set of options serves the whole ftp group, but each subcommand gets an instance of its own,
// in which the fields it offers no option for keep these defaults. The login member must keep its
// name, as LoginOf looks for it, and the struct must stay copyable, since a run for several boxes
// copies it per box.
struct FtpOptions {
    LoginOptions login;
    OutputForm output = OutputForm::Text;
    bool showSecrets = false;
    // Two flags rather than one value, so that giving neither can be told apart from switching
    // off. The same goes for readOnly and readWrite.
    bool enable = false;
    bool disable = false;
    bool readOnly = false;
    bool readWrite = false;
    std::optional<std::string> port;
    std::optional<std::string> home;
    std::string account;
    bool newPassword = false;
    bool yes = false;
    std::vector<std::string> addFolders;
    std::vector<std::string> removeFolders;
};

// --enable or --disable, one of them required (the command line lets only one through).
bool Enabled(const FtpOptions& options) {
    if (!options.enable && !options.disable)
        throw UsageError("give --enable or --disable");
    return options.enable;
}

// --enable or --disable, else what the box has now.
bool Enabled(const FtpOptions& options, bool current) {
    // With current true, --disable gives false and no flag gives true; with current false, only
    // --enable gives true.
    return options.enable || (current && !options.disable);
}

// --read-only or --read-write, else what the box has now.
bool ReadOnly(const FtpOptions& options, bool current) {
    return options.readOnly || (current && !options.readWrite);
}

BoxSession FtpSession(const LoginOptions& login, CommandEnvironment& environment) {
    // The credentials are settled first, so a missing password or an unknown box name throws
    // before there is a session.
    return BoxSession(environment, CredentialsFrom(login, environment), FtpServerPageIndex);
}

// Finds the account, selects it, and hands act the state page that describes it.
int WithSelectedAccount(const FtpOptions& options, BoxSession& session,
                        const std::function<int(const BoxState&)>& act) {
    int status = ExitStatus::Done;
    const std::optional<ListedAccount> account = FindFtpAccount(session, options.account, status);
    if (!account)
        return status;
    const std::optional<BoxState> box = SelectFtpAccount(session, account->row, status);
    return box ? act(*box) : status;
}

// An account the box does not select is listed unread and the listing goes on; a box that stopped
// answering ends it with nothing printed.
int RunFtpShow(const FtpOptions& options, CommandEnvironment& environment) {
    BoxSession session = FtpSession(options.login, environment);
    const std::optional<BoxState> box = session.readState();
    if (!box)
        return ExitStatusOf(session.lastRead());
    FtpListing ftp = FtpListingOf(*box);
    int listingStatus = ExitStatus::Done;
    for (FtpAccountEntry& account : ftp.accounts) {
        int status = ExitStatus::Done;
        const std::optional<BoxState> selected = SelectFtpAccount(session, account.row, status);
        if (status == ExitStatus::Unreachable)
            return status;
        if (!selected) {
            listingStatus = ExitStatus::Refused;
            continue;
        }
        account.read = true;
        account.readOnly = selected->ftpAccountReadOnly;
        account.folders = FtpAccountFolders(selected->ftpAccountFolders);
    }
    environment.out << FtpOutput(ftp, options.showSecrets, options.output);
    return listingStatus;
}

// Without --port the box keeps the port it reports.
int RunFtpServer(const FtpOptions& options, CommandEnvironment& environment) {
    const bool enabled = Enabled(options);
    if (options.port) {
        if (const std::optional<Refusal> refusal = CheckFieldLength(*options.port, FtpPortField))
            return Refuse(environment.err, *refusal);
        if (const std::optional<Refusal> refusal = CheckFtpPort(*options.port))
            return Refuse(environment.err, *refusal, *options.port);
    }
    BoxSession session = FtpSession(options.login, environment);
    std::string port = options.port.value_or("");
    if (!options.port) {
        const std::optional<BoxState> box = session.readState();
        if (!box)
            return ExitStatusOf(session.lastRead());
        port = box->ftpPort;
    }
    return session.send(FtpServerCommand(enabled, port));
}

int RunFtpAnonymous(const FtpOptions& options, CommandEnvironment& environment) {
    if (!options.enable && !options.disable && !options.readOnly && !options.readWrite && !options.home)
        throw UsageError("give what to change: --enable, --disable, --read-only, --read-write or --home");
    BoxSession session = FtpSession(options.login, environment);
    const std::optional<BoxState> box = session.readState();
    if (!box)
        return ExitStatusOf(session.lastRead());
    std::optional<std::string> home = AnonymousHomeOf(*box);
    // A typed home has to match one of the folders the box offers, and the box's own spelling is
    // what gets sent.
    if (options.home)
        home = MatchBoxName(OptionListValues(box->ftpFolders), *options.home);
    if (!home)
        return Unlisted(environment.err, "folder", *options.home);
    // The command sets switch, access and home together, so what was not given is filled in from
    // the state just read. With anonymous access on, --read-only alone sends on, read-only and the
    // present home.
    return session.send(FtpAnonymousCommand(Enabled(options, box->ftpAnonymous),
                                            ReadOnly(options, box->ftpAnonymousReadOnly), *home));
}

// As Create and the account dialog: select a new entry, then name the account.
int RunAccountAdd(const FtpOptions& options, CommandEnvironment& environment) {
    const std::string name = TrimSpaceAndControls(options.account);
    if (const std::optional<Refusal> refusal = CheckNewName(name, NewAccountWording))
        return Refuse(environment.err, *refusal, name);
    BoxSession session = FtpSession(options.login, environment);
    const int status = session.send(SelectFtpAccountCommand(NewFtpAccountValue));
    return status == ExitStatus::Done ? session.send(AddFtpAccountCommand(name)) : status;
}

// The account is found before the question, so that the question names an account the box has.
int RunAccountDelete(const FtpOptions& options, CommandEnvironment& environment) {
    BoxSession session = FtpSession(options.login, environment);
    int status = ExitStatus::Done;
    const std::optional<ListedAccount> account = FindFtpAccount(session, options.account, status);
    if (!account)
        return status;
    const std::string& name = account->row.name;
    if (!Confirmed(environment, options.yes, session.address(), [&name](const std::string& boxes) {
            return "Delete FTP account " + name + " on " + boxes + "?";
        }))
        return ExitStatus::NothingDone;
    return session.send(DeleteFtpAccountCommand(account->row.value));
}

// En/Disable switches the account at a row, so it is sent only when the account is not in the
// wanted state yet, and the list is read again to see that it is now.
int SwitchAccount(const FtpOptions& options, CommandEnvironment& environment, bool enable) {
    const std::string wanted = enable ? EnabledAccountStatus : DisabledAccountStatus;
    BoxSession session = FtpSession(options.login, environment);
    int status = ExitStatus::Done;
    const std::optional<ListedAccount> account = FindFtpAccount(session, options.account, status);
    if (!account)
        return status;
    if (account->row.status == wanted)
        return ExitStatus::Done;
    status = session.send(ToggleFtpAccountCommand(account->index));
    if (status != ExitStatus::Done)
        return status;
    const std::optional<ListedAccount> after = FindFtpAccount(session, account->row.name, status);
    if (!after)
        return status;
    if (after->row.status != wanted) {
        environment.err << "the box lists the account as \"" << after->row.status << "\"\n";
        return ExitStatus::Refused;
    }
    return ExitStatus::Done;
}

// The direction is fixed here and in the next function, as a command body receives only options
// and environment; the enable and disable flags of FtpOptions play no part in it.
int RunAccountEnable(const FtpOptions& options, CommandEnvironment& environment) {
    return SwitchAccount(options, environment, true);
}

int RunAccountDisable(const FtpOptions& options, CommandEnvironment& environment) {
    return SwitchAccount(options, environment, false);
}

// What is not given stays as the box has it for the account.
int RunAccountSet(const FtpOptions& options, CommandEnvironment& environment) {
    // The session has to come before the new password: with --password-stdin the login takes the
    // first line of standard input and ReadNewPassword the next. Swapped, each would get the
    // other's line.
    BoxSession session = FtpSession(options.login, environment);
    std::optional<std::string> password;
    if (options.newPassword) {
        const NewPassword typed =
            ReadNewPassword(environment, options.login.passwordStdin, "New FTP password");
        if (const std::optional<Refusal> refusal =
                CheckPasswordEntries(typed.password, typed.verification, ModifyAccountTitle))
            return Refuse(environment.err, *refusal);
        password = typed.password;
    }
    return WithSelectedAccount(options, session, [&](const BoxState& box) {
        // The command carries password and access together, so a change of one resends the other
        // as the box reported it. An empty new password still counts as given, because the
        // optional then holds an empty string, and so it replaces the old one.
        return session.send(SetFtpAccountCommand(box.ftpAccount, password.value_or(box.ftpAccountPassword),
                                                 ReadOnly(options, box.ftpAccountReadOnly)));
    });
}

// Every folder named is found first, so that a wrong name sends nothing: the folders to give are
// found before the account is selected, the folders to take away once it is.
int RunAccountFolders(const FtpOptions& options, CommandEnvironment& environment) {
    if (options.addFolders.empty() && options.removeFolders.empty())
        throw UsageError("give --add FOLDER or --remove FOLDER");
    BoxSession session = FtpSession(options.login, environment);
    int status = ExitStatus::Done;
    const std::optional<ListedAccount> account = FindFtpAccount(session, options.account, status);
    if (!account)
        return status;
    std::vector<std::string> added;
    const std::vector<std::string> folders = OptionListValues(account->box.ftpFolders);
    for (const std::string& typed : options.addFolders) {
        const std::optional<std::string> folder = MatchBoxName(folders, typed);
        if (!folder)
            return Unlisted(environment.err, "folder", typed);
        if (const std::optional<Refusal> refusal = CheckFolderLength(*folder, AccountFoldersTitle))
            return Refuse(environment.err, *refusal, *folder);
        added.push_back(*folder);
    }
    const std::optional<BoxState> box = SelectFtpAccount(session, account->row, status);
    if (!box)
        return status;
    std::vector<DeviceCommand> commands;
    commands.reserve(added.size() + options.removeFolders.size());
    for (const std::string& folder : added)
        commands.push_back(AddFtpAccountFolderCommand(box->ftpAccount, folder));
    const std::vector<std::string> given = FtpAccountFolders(box->ftpAccountFolders);
    for (const std::string& typed : options.removeFolders) {
        const std::optional<std::string> folder = MatchBoxName(given, typed);
        if (!folder)
            return Unlisted(environment.err, "folder of the account", typed);
        commands.push_back(RemoveFtpAccountFolderCommand(box->ftpAccount, *folder));
    }
    for (const DeviceCommand& command : commands) {
        if (const int sent = session.send(command); sent != ExitStatus::Done)
            return sent;
    }
    return ExitStatus::Done;
}

void AddSwitchFlags(CLI::App& command, FtpOptions& options, const char* what) {
    CLI::Option* enable = command.add_flag("--enable", options.enable, std::string("switch ") + what + " on");
    CLI::Option* disable =
        command.add_flag("--disable", options.disable, std::string("switch ") + what + " off");
    // CLI11 applies an exclusion in both directions, so the one call refuses the pair in either
    // order. The functions that read the flags rely on never seeing both set.
    enable->excludes(disable);
}

void AddAccessFlags(CLI::App& command, FtpOptions& options) {
    CLI::Option* readOnly = command.add_flag("--read-only", options.readOnly, "read-only access");
    CLI::Option* readWrite = command.add_flag("--read-write", options.readWrite, "read and write access");
    readOnly->excludes(readWrite);
}

} // namespace

void AddFtpCommands(CLI::App& tessel, CommandRun& run) {
    CLI::App* ftp = AddCommandGroup(tessel, "ftp", "the box's FTP server, anonymous access and accounts");
    // Keeps the options type and run out of the calls below. Only a reference to run is held, here
    // and in the callback that sets it, so run must outlive the parsing of the command line.
    const auto command = [&run](CLI::App& group, const char* name, const char* description,
                                CommandBody<FtpOptions> body) {
        return AddBoxSubcommand(group, run, name, description, body);
    };

    const auto show = command(*ftp, "show", "print the server, anonymous access and accounts", RunFtpShow);
    AddOutputOptions(*show.app, show.options->output);
    show.app->add_flag("--show-secrets", show.options->showSecrets, "print passwords instead of asterisks");
    AddHelpNote(*show.app,
                "An account's access and folders are read by selecting the account on the box, as "
                "the console's\nModify button does. --plain prints the accounts only, a row each: "
                "name, password,\naccess (read-only, read-write, or unread), status, and its folders "
                "separated by '/'.");

    const auto server = command(*ftp, "server", "switch the FTP server and set its port", RunFtpServer);
    AddSwitchFlags(*server.app, *server.options, "the server");
    server.app->add_option("--port", server.options->port,
                           "21, or 1025 to 65500; digits only (default: the box's port)");

    const auto anonymous =
        command(*ftp, "anonymous", "set anonymous access; what is not given stays", RunFtpAnonymous);
    AddSwitchFlags(*anonymous.app, *anonymous.options, "anonymous access");
    AddAccessFlags(*anonymous.app, *anonymous.options);
    anonymous.app->add_option("--home", anonymous.options->home, "the anonymous users' home folder");

    CLI::App* account = AddCommandGroup(*ftp, "account", "add, delete, switch and change FTP accounts");
    const auto named = [&](const char* name, const char* description, CommandBody<FtpOptions> body) {
        auto subcommand = command(*account, name, description, body);
        subcommand.app->add_option("NAME", subcommand.options->account, "the account's name")->required();
        return subcommand;
    };
    // The result can be dropped: the parent command owns the subcommand, and its callback keeps
    // the options alive.
    named("add", "create an account (read-only, no password, no folders)", RunAccountAdd);
    const auto remove = named("delete", "delete an account", RunAccountDelete);
    AddYesFlag(*remove.app, remove.options->yes);
    named("enable", "let an account log in", RunAccountEnable);
    named("disable", "stop an account from logging in", RunAccountDisable);

    const auto set =
        named("set", "set an account's access and password; what is not given stays", RunAccountSet);
    AddAccessFlags(*set.app, *set.options);
    // A flag without a value, so the password itself does not appear on the command line;
    // RunAccountSet reads it when the flag is set.
    set.app->add_flag("--password", set.options->newPassword,
                      "set a new password (at most 12 bytes; empty: none)");
    AddHelpNote(*set.app,
                "The new password is asked twice; with --password-stdin it is the next line of standard "
                "input,\nor it comes from the TESSEL_NEW_PASSWORD variable.");

    // Each --add and --remove takes one folder and can be repeated. Without that limit, words
    // following the option would be taken for more folders.
    const auto folders = named("folders", "give an account folders or take them away", RunAccountFolders);
    folders.app
        ->add_option("--add", folders.options->addFolders, "a folder to give the account (at most 12 bytes)")
        ->allow_extra_args(false);
    folders.app->add_option("--remove", folders.options->removeFolders, "a folder to take away")
        ->allow_extra_args(false);
}

} // namespace tessel::cli
