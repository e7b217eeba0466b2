/*
 * Makes a box match a settings file. ApplySettings reads the box, and ApplyPlan turns the
 * differences into Steps, checking values as it goes and collecting refusals, left-out accounts
 * and deletions. Nothing is sent until the plan is checked and, where it deletes something,
 * confirmed. The steps are then sent in the order they were planned, up to the first failure, and
 * the box is read again to tell which changes it kept. Steps that change an existing FTP account
 * look it up again when they are sent, because earlier steps may have altered the list.
 */
#include "cli/settings_apply.h"

#include "cli/box_listings.h"
#include "cli/command_registration.h"
#include "cli/confirmation.h"
#include "cli/credentials.h"
#include "cli/input_checks.h"
#include "cli/settings_box.h"
#include "cli/usage_error.h"
#include "core/console/command_builders.h"
#include "core/console/disk_rules.h"
#include "core/console/ftp_rules.h"
#include "core/console/name_rules.h"
#include "core/console/status_rules.h"
#include "platform/text_key.h"

#include <algorithm>
#include <functional>
#include <ostream>
#include <set>
#include <tuple>

namespace tessel::cli {
namespace {

// The windows' words for what apply checks, as the console's own commands give them.
namespace words {
constexpr const char* IdentificationTitle = TextKey("Identification");
constexpr WindowField HostNameField{IdentificationTitle, TextKey("Host Name"), NameFieldLength};
constexpr WindowField GroupNameField{IdentificationTitle, TextKey("Group Name"), NameFieldLength};
constexpr WindowField TimeServerField{TextKey("Date and Time"), TextKey("Time Server"),
                                      TimeServerFieldLength};
constexpr const char* FileServerTitle = "File Server";
constexpr const char* ModifyAccountTitle = "Modify FTP Account";
constexpr const char* AccountFoldersTitle = "Modify FTP Account Folder List";
} // namespace words

// "names.host: "SPARE" -> "NAS-OFFICE"": what a change does, a password's values not shown.
std::string ChangeText(const SettingDifference& change) {
    // A secret returns before either value is added to the text, so neither the old nor the new
    // one reaches the output. A value the box lacks reads "none", as in none -> NAS.
    std::string text = SettingText(change.name) + ": ";
    if (IsSecretSetting(change.name))
        return text + "(password)";
    text += change.box ? SettingValueText(change.name, *change.box) : std::string("none");
    text += " -> " + SettingValueText(change.name, change.file);
    // A folder's entry without a key stands for the folder itself, so false means that the folder
    // goes, not that one of its settings changes.
    if (change.name.table == "folder" && change.name.key.empty() && change.file == SettingValue(false))
        text += " (deleted with everything in it)";
    return text;
}

// A share's password cannot be read from a box: it is sent with a share, never compared after.
bool IsUnreadable(const SettingDifference& difference) {
    // The test asks for an empty box side as well, so a password that was read from somewhere
    // would still count as a difference.
    return difference.name.table == "folder" && difference.name.key == "password" && !difference.box;
}

// The box's own bytes for a name the file writes with invalid bytes replaced; a name the box does
// not have yet is the file's.
std::string BoxNameOf(const std::vector<std::string>& boxNames, const std::string& written) {
    return MatchBoxName(boxNames, written).value_or(written);
}

// The account's row on the box as it is now. One the plan counted on that is gone by then is
// the box refusing the plan, not the file's input.
std::optional<ListedAccount> FindAccountNow(BoxSession& session, const std::string& written, int& status) {
    // When none is returned, status tells why. Only InputRefused is turned into Refused; any other
    // failure passes through as it is.
    std::optional<ListedAccount> now = FindFtpAccount(session, written, status);
    if (!now && status == ExitStatus::InputRefused)
        status = ExitStatus::Refused;
    return now;
}

// The state page with the account the file names selected on the box, as Modify selects it.
std::optional<BoxState> SelectWrittenAccount(BoxSession& session, const std::string& written, int& status) {
    // The row is looked up anew each time, since accounts created or deleted by earlier steps may
    // have moved it.
    const std::optional<ListedAccount> now = FindAccountNow(session, written, status);
    return now ? SelectFtpAccount(session, now->row, status) : std::nullopt;
}

// A command of the plan: the changes it makes, and how it is sent to the box as it is by then.
struct Step {
    // The changes serve the reports, while send does the work: Done lets the next step run, and
    // any other status ends the apply. It is called after planning, when the planner's locals are
    // gone, so it must own what it captures.
    std::vector<SettingDifference> changes;
    std::function<int(BoxSession&)> send;
};

// A step that sends one command made once the plan is checked.
Step CommandStep(std::vector<SettingDifference> changes, DeviceCommand command) {
    // The command is fixed at planning time. This suits commands that do not depend on what
    // earlier steps have done to the box.
    return {std::move(changes),
            [command = std::move(command)](BoxSession& session) { return session.send(command); }};
}

// The commands that make the box match the file, checked as the console checks what is typed.
class ApplyPlan {
  public:
    // The order of the plan calls is the order of sending. Folders are created first, because
    // accounts and the anonymous home may name them. Planning goes on after a refusal, so that one
    // run can tell several. The file, state, environment and choices are held by reference and
    // must outlive the plan.
    ApplyPlan(const BoxSettings& file, const BoxSettings& box, const BoxState& state,
              CommandEnvironment& environment, const ApplyChoices& choices)
        : m_file(file), m_state(state), m_environment(environment), m_choices(choices) {
        // The differences are collected before any planning, since a planner may ask about another
        // table: an account's folder may be one that the file creates.
        for (const SettingDifference& difference : DiffSettings(file, box))
            addDifference(difference);
        planFolders();
        planDisk();
        planLanguage();
        planTime();
        planAccounts();
        planAnonymous();
        planFtpServer();
        planFolderDeletions();
        planDhcpServer();
        planNames();
    }

    // Ask this before using steps(): a refused value may still have left its step in the list, and
    // such a plan must not be sent.
    bool refused() const { return m_refused; }
    const std::vector<Step>& steps() const { return m_steps; }
    const std::vector<std::string>& leftOut() const { return m_leftOut; }
    // What the plan deletes, as the question names it; empty when it deletes nothing.
    std::string deletions() const {
        // The parts are joined by commas, as in: FTP account guest, folder old and everything in
        // it.
        std::string named;
        for (const std::string& item : m_deletions)
            named += (named.empty() ? "" : ", ") + item;
        return named;
    }

  private:
    // The differences, and for an item the box lacks, each setting the file gives it.
    void addDifference(const SettingDifference& difference) {
        // An item the box lacks shows up as a difference with an empty key and true on the file's
        // side. It is noted in m_newItems, and its keyed settings are copied from the file with no
        // box value, so that the planners find them like any other difference.
        m_differences.push_back(difference);
        const SettingName& name = difference.name;
        // A setting outside an item, a keyed setting and a deletion need no more than the entry
        // just added.
        if (name.item.empty() || !name.key.empty() || difference.file != SettingValue(true))
            return;
        m_newItems.insert({name.table, name.item});
        for (const Setting& setting : m_file.settings) {
            if (setting.name.table == name.table && setting.name.item == name.item &&
                !setting.name.key.empty())
                m_differences.push_back({setting.name, setting.value, std::nullopt});
        }
    }

    // The differences of a table (of one item, or of every item), in the file's order.
    std::vector<SettingDifference>
    differencesOf(const std::string& table, const std::string& key,
                  const std::optional<std::string>& item = std::nullopt) const {
        // Without an item every item of the table matches. The result holds copies, so a caller
        // may put them into a step.
        std::vector<SettingDifference> found;
        for (const SettingDifference& difference : m_differences) {
            if (difference.name.table == table && difference.name.key == key &&
                (!item || difference.name.item == *item))
                found.push_back(difference);
        }
        return found;
    }
    std::vector<SettingDifference> differencesOfTable(const std::string& table) const {
        std::vector<SettingDifference> found;
        std::copy_if(
            m_differences.begin(), m_differences.end(), std::back_inserter(found),
            [&table](const SettingDifference& difference) { return difference.name.table == table; });
        return found;
    }

    template <typename Value> std::optional<Value> fileValue(const SettingName& name) const {
        // None is returned both when the file lacks the setting and when it holds another type.
        // Callers then fall back to the box's value or leave the setting alone.
        const SettingValue* value = m_file.find(name);
        const Value* typed = value == nullptr ? nullptr : std::get_if<Value>(value);
        return typed == nullptr ? std::nullopt : std::optional<Value>(*typed);
    }

    // Tells a value the console would refuse, prefixed with the setting; nothing will be sent.
    void refuse(const SettingName& name, const Refusal& refusal, std::optional<std::string_view> value = {}) {
        // The status that Refuse returns is not used here: m_refused is what later makes
        // ApplySettings return InputRefused for the whole plan.
        m_environment.err << SettingText(name) << ": ";
        cli::Refuse(m_environment.err, refusal, value);
        m_refused = true;
    }
    void refuse(const SettingName& name, const std::string& why) {
        m_environment.err << SettingText(name) << ": " << why << "\n";
        m_refused = true;
    }

    // New items are stored as the file writes them, so pass that name and not the box's bytes for
    // it.
    bool isNew(const std::string& table, const std::string& item) const {
        return m_newItems.contains({table, item});
    }

    // A folder the box has, or one the plan creates: the box's own bytes for it.
    std::optional<std::string> folderOnBox(const std::string& written) const {
        // The written name is turned into the box's bytes and then looked up. One that is not
        // found still passes when the file creates it; the list was read before planning and does
        // not hold the new folders.
        std::vector<std::string> names;
        for (const FolderEntry& folder : FolderEntries(m_state))
            names.push_back(folder.name);
        const std::string name = BoxNameOf(names, written);
        const bool known = std::find(names.begin(), names.end(), name) != names.end();
        if (known || isNew("folder", written))
            return name;
        return std::nullopt;
    }

    void planFolders() {
        // There are two passes, so that every new folder is created before any folder is shared or
        // unshared.
        for (const SettingDifference& difference : differencesOf("folder", "")) {
            if (difference.file != SettingValue(true))
                continue;
            const std::string& name = difference.name.item;
            if (const std::optional<Refusal> refusal = CheckNewName(name, CreateFolderWording))
                refuse(difference.name, *refusal, name);
            m_steps.push_back(CommandStep({difference}, CreateFolderCommand(name, FileServerCommandPage)));
        }
        for (const SettingDifference& difference : differencesOf("folder", "shared")) {
            const std::string folder = folderOnBox(difference.name.item).value_or(difference.name.item);
            if (const std::optional<Refusal> refusal = CheckFolderLength(folder, words::FileServerTitle))
                refuse(difference.name, *refusal, folder);
            const bool shared = difference.file == SettingValue(true);
            // A folder is created unshared.
            if (!shared && isNew("folder", difference.name.item))
                continue;
            // A share and its password form one step, so the reports tell them as done or not done
            // together.
            std::vector<SettingDifference> changes = {difference};
            std::vector<DeviceCommand> commands = {shared ? ShareFolderCommand(folder)
                                                          : UnshareFolderCommand(folder)};
            const SettingName passwordName{"folder", difference.name.item, "password"};
            // The password is looked up in the file directly, whether or not it shows as a
            // difference, and goes out only along with a command that shares the folder.
            if (const std::optional<std::string> password = fileValue<std::string>(passwordName);
                shared && password) {
                // The file holds the password once, so the same text also serves as the repeated
                // entry.
                if (const std::optional<Refusal> refusal =
                        CheckPasswordEntries(*password, *password, words::FileServerTitle))
                    refuse(passwordName, *refusal);
                changes.push_back({passwordName, *password, std::nullopt});
                commands.push_back(SharePasswordCommand(folder, *password, *password));
            }
            m_steps.push_back({changes, [commands](BoxSession& session) {
                                   // The share goes out before its password, and the first command
                                   // that is not taken ends the step with its status.
                                   for (const DeviceCommand& command : commands) {
                                       if (const int status = session.send(command);
                                           status != ExitStatus::Done)
                                           return status;
                                   }
                                   return int(ExitStatus::Done);
                               }});
        }
    }

    void planDisk() {
        for (const SettingDifference& difference : differencesOf("disk", "sleep_minutes")) {
            // The file's value must be an integer here, as std::get throws for any other type. It
            // becomes text because the checks and the command take it as it would be typed.
            const std::string minutes = std::to_string(std::get<std::int64_t>(difference.file));
            if (std::optional<Refusal> refusal = CheckFieldLength(
                    minutes, {TextKey("Disk Tools"), TextKey("Sleep Time"), SleepTimeFieldLength});
                refusal || (refusal = CheckSleepTime(minutes)))
                refuse(difference.name, *refusal, minutes);
            m_steps.push_back(CommandStep({difference}, DiskSleepCommand(minutes)));
        }
    }

    // The window offers the box's own languages only.
    void planLanguage() {
        for (const SettingDifference& difference : differencesOf("language", "name")) {
            const std::vector<std::string> languages = LanguageEntries(m_state.languageList);
            const std::string& wanted = std::get<std::string>(difference.file);
            const std::optional<std::string> name = MatchBoxName(languages, wanted);
            if (!name) {
                // Without a match there is no place to send, so the plan is refused and no step is
                // made.
                refuse(difference.name, "the box lists no language \"" + wanted + "\"");
                continue;
            }
            // The command takes a place counted from 0, not a name: the second language of the
            // list goes out as 1.
            const auto found = std::find(languages.begin(), languages.end(), *name);
            m_steps.push_back(CommandStep({difference}, LanguageCommand(int(found - languages.begin()))));
        }
    }

    // The clock goes back as the box has it: the file holds where it is set from, not the time.
    void planTime() {
        // One command carries the whole group, so a single change in the table is enough to send
        // all of it, with the box's values filling what the file leaves out.
        const std::vector<SettingDifference> changes = differencesOfTable("time");
        if (changes.empty())
            return;
        const bool listed = m_state.listedTimeServer();
        DateTimeSettings settings{m_state.year,
                                  m_state.month,
                                  m_state.day,
                                  m_state.hour,
                                  m_state.minute,
                                  m_state.second,
                                  m_state.sntpEnabled,
                                  listed,
                                  TimeServerNames[size_t(TimeServerEntry(m_state.timeServer))],
                                  listed ? std::string() : m_state.timeServer,
                                  TimeZoneEntry(m_state.timeZone),
                                  m_state.timeZone};
        if (const std::optional<bool> sntp = fileValue<bool>({"time", "", "sntp"}))
            settings.sntpEnabled = *sntp;
        const SettingName serverName{"time", "", "server"};
        if (const std::optional<std::string> server = fileValue<std::string>(serverName)) {
            // The name goes into the slot that the flag stands for: a listed name replaces the
            // list choice, any other the typed text.
            settings.listedServerChosen =
                std::find(TimeServerNames.begin(), TimeServerNames.end(), *server) != TimeServerNames.end();
            (settings.listedServerChosen ? settings.listedServer : settings.typedServer) = *server;
            // The length is checked first and the server rule only if that passes, so one refusal
            // at most is told. A server kept from the box is not checked here.
            if (std::optional<Refusal> refusal = CheckFieldLength(*server, words::TimeServerField);
                refusal || (refusal = CheckTimeServer(!settings.listedServerChosen, settings.typedServer)))
                refuse(serverName, *refusal);
        }
        const SettingName zoneName{"time", "", "zone"};
        if (const std::optional<std::int64_t> zone = fileValue<std::int64_t>(zoneName)) {
            // A negative entry stands for a zone that is not in the list, such as 13.
            settings.zoneEntry = TimeZoneEntry(std::to_string(*zone));
            if (settings.zoneEntry < 0)
                refuse(zoneName, "the zone is a number of hours from -12 to 12");
        }
        m_steps.push_back(CommandStep(changes, DateTimeCommand(settings)));
    }

    void planAccounts() {
        // Deletions are planned in a pass of their own, so they are sent before any account is
        // created or changed.
        for (const SettingDifference& difference : differencesOf("ftp_account", "")) {
            if (difference.file == SettingValue(false))
                planAccountDeletion(difference);
        }
        // An account can differ in several settings, but planAccount handles it as a whole.
        // insert() reports true for the first of them only, so a read_only and a folders
        // difference of one account lead to one call.
        std::set<std::string> planned;
        for (const SettingDifference& difference : differencesOfTable("ftp_account")) {
            const std::string& account = difference.name.item;
            if (difference.file != SettingValue(false) && planned.insert(account).second)
                planAccount(account);
        }
    }

    void planAccountDeletion(const SettingDifference& difference) {
        // The name is copied because the step runs after the difference it came from is gone. The
        // row's value is looked up only when the step is sent.
        const std::string account = difference.name.item;
        // An entry in this list is what makes ApplySettings ask for confirmation before the first
        // command.
        m_deletions.push_back("FTP account " + account);
        m_steps.push_back({{difference}, [account](BoxSession& session) {
                               int status = ExitStatus::Done;
                               const std::optional<ListedAccount> now =
                                   FindAccountNow(session, account, status);
                               return now ? session.send(DeleteFtpAccountCommand(now->row.value)) : status;
                           }});
    }

    // A new account is created as Create does, then given the file's password, access, folders
    // and state as an account the box has.
    void planAccount(const std::string& account) {
        const bool created = isNew("ftp_account", account);
        std::optional<std::string> password = fileValue<std::string>({"ftp_account", account, "password"});
        if (created) {
            const SettingName item{"ftp_account", account, ""};
            // A refused name ends the planning of this account here, so its other settings are not
            // checked in this run.
            if (const std::optional<Refusal> refusal = CheckNewName(account, NewAccountWording)) {
                refuse(item, *refusal, account);
                return;
            }
            // The file's password comes first and asking is the fallback. The answer is kept in
            // password, since the access step below has to send it.
            if (!password && !(password = givenPassword(account))) {
                // This happens before any step is added, so the account is not created without a
                // password, while the rest of the plan goes on.
                m_leftOut.push_back(SettingText(item) +
                                    ": the file holds no password for the new account and none was given "
                                    "(--password-stdin or TESSEL_NEW_PASSWORD)");
                return;
            }
            m_steps.push_back(
                CommandStep(differencesOf("ftp_account", "", account), AddFtpAccountCommand(account)));
            // The list's entry for a new account is selected before the add command goes out. The
            // step just added therefore gets a send that does both, and stops if the selection is
            // not taken.
            const DeviceCommand select = SelectFtpAccountCommand(NewFtpAccountValue);
            m_steps.back().send = [select, add = AddFtpAccountCommand(account)](BoxSession& session) {
                const int status = session.send(select);
                return status == ExitStatus::Done ? session.send(add) : status;
            };
        }
        // These steps select or look up the account by name on the box, so they must come after
        // the step that creates it.
        planAccountAccess(account, password, created);
        planAccountFolders(account);
        planAccountState(account);
    }

    // Asked as `ftp account set --password` asks it; none when there is none to be had.
    std::optional<std::string> givenPassword(const std::string& account) const {
        // A dry run must not wait at a prompt or use up a line of standard input.
        if (m_choices.dryRun)
            return std::string();
        try {
            const NewPassword typed =
                ReadNewPassword(m_environment, m_choices.passwordStdin, "New FTP password for " + account);
            // A typed password that the rules refuse is told, yet it does not refuse the plan:
            // returning none leaves out this one account.
            if (const std::optional<Refusal> refusal =
                    CheckPasswordEntries(typed.password, typed.verification, words::ModifyAccountTitle)) {
                cli::Refuse(m_environment.err, *refusal);
                return std::nullopt;
            }
            return typed.password;
        } catch (const UsageError&) {
            // A UsageError while reading counts as no password given, so it does not end the whole
            // apply.
            return std::nullopt;
        }
    }

    void planAccountAccess(const std::string& account, const std::optional<std::string>& password,
                           bool created) {
        // The password and the read-only switch travel in one command, so a change to either sends
        // both.
        std::vector<SettingDifference> changes = differencesOf("ftp_account", "read_only", account);
        const std::vector<SettingDifference> passwordChanges =
            differencesOf("ftp_account", "password", account);
        changes.insert(changes.end(), passwordChanges.begin(), passwordChanges.end());
        // A new account gets this step even without listed differences, because its password may
        // have been typed and not come from the file.
        if (changes.empty() && !created)
            return;
        if (password) {
            if (const std::optional<Refusal> refusal =
                    CheckPasswordEntries(*password, *password, words::ModifyAccountTitle))
                refuse({"ftp_account", account, "password"}, *refusal);
        }
        const std::optional<bool> readOnly = fileValue<bool>({"ftp_account", account, "read_only"});
        m_steps.push_back({changes, [account, password, readOnly](BoxSession& session) {
                               int status = ExitStatus::Done;
                               const std::optional<BoxState> box =
                                   SelectWrittenAccount(session, account, status);
                               if (!box)
                                   return status;
                               // What the file leaves open is taken from the box's page once the
                               // account is selected. With read_only alone in the file, the
                               // account's present password is sent back with it.
                               return session.send(SetFtpAccountCommand(
                                   box->ftpAccount, password.value_or(box->ftpAccountPassword),
                                   readOnly.value_or(box->ftpAccountReadOnly)));
                           }});
    }

    // The folders the account is to reach, each a folder the box has or the plan creates.
    void planAccountFolders(const std::string& account) {
        for (const SettingDifference& difference : differencesOf("ftp_account", "folders", account)) {
            std::vector<std::string> wanted;
            for (const std::string& written : std::get<std::vector<std::string>>(difference.file)) {
                const std::optional<std::string> folder = folderOnBox(written);
                // The loop goes on after a refusal, so that further missing folders are told in
                // the same run.
                if (!folder) {
                    refuse(difference.name, "no folder \"" + written + "\" on the box or in the file");
                    continue;
                }
                if (const std::optional<Refusal> refusal =
                        CheckFolderLength(*folder, words::AccountFoldersTitle))
                    refuse(difference.name, *refusal, *folder);
                // The box's bytes are kept, not the file's writing, so that the names compare
                // equal to the list the box gives when the step runs.
                wanted.push_back(*folder);
            }
            m_steps.push_back(
                {{difference}, [account, wanted](BoxSession& session) {
                     int status = ExitStatus::Done;
                     const std::optional<BoxState> box = SelectWrittenAccount(session, account, status);
                     if (!box)
                         return status;
                     // Only what differs between the two lists is sent. With A and B given and A
                     // and C wanted, C is added and then B is removed. An empty wanted list
                     // removes every given folder, and equal lists send nothing.
                     const std::vector<std::string> given = FtpAccountFolders(box->ftpAccountFolders);
                     std::vector<DeviceCommand> commands;
                     for (const std::string& folder : wanted) {
                         if (std::find(given.begin(), given.end(), folder) == given.end())
                             commands.push_back(AddFtpAccountFolderCommand(box->ftpAccount, folder));
                     }
                     for (const std::string& folder : given) {
                         if (std::find(wanted.begin(), wanted.end(), folder) == wanted.end())
                             commands.push_back(RemoveFtpAccountFolderCommand(box->ftpAccount, folder));
                     }
                     // A failure midway ends the step; the commands taken before it stay in force,
                     // as nothing is undone.
                     for (const DeviceCommand& command : commands) {
                         if (const int sent = session.send(command); sent != ExitStatus::Done)
                             return sent;
                     }
                     return int(ExitStatus::Done);
                 }});
        }
    }

    // En/Disable switches the account at its row: sent only when the box has it otherwise by then.
    void planAccountState(const std::string& account) {
        for (const SettingDifference& difference : differencesOf("ftp_account", "enabled", account)) {
            // The wanted state becomes one of the status words used in the box's rows, so that it
            // can be compared with the row directly.
            const std::string wanted =
                difference.file == SettingValue(true) ? EnabledAccountStatus : DisabledAccountStatus;
            m_steps.push_back({{difference}, [account, wanted](BoxSession& session) {
                                   int status = ExitStatus::Done;
                                   const std::optional<ListedAccount> now =
                                       FindAccountNow(session, account, status);
                                   if (!now)
                                       return status;
                                   // The command names the account by its place in the list, so
                                   // the place must come from the same lookup as the status it was
                                   // judged by.
                                   return now->row.status == wanted
                                              ? int(ExitStatus::Done)
                                              : session.send(ToggleFtpAccountCommand(now->index));
                               }});
        }
    }

    void planAnonymous() {
        // The three settings share one command. All three are sent when any of them changes, from
        // the file where it has them and otherwise from the box.
        std::vector<SettingDifference> changes;
        for (const char* key : {"anonymous", "anonymous_read_only", "anonymous_home"}) {
            const std::vector<SettingDifference> found = differencesOf("ftp", key);
            changes.insert(changes.end(), found.begin(), found.end());
        }
        if (changes.empty())
            return;
        // The home starts as the box's own and goes back unchanged when the file names none.
        std::string home = AnonymousHomeOf(m_state);
        const SettingName homeName{"ftp", "", "anonymous_home"};
        if (const std::optional<std::string> written = fileValue<std::string>(homeName)) {
            const std::optional<std::string> folder = folderOnBox(*written);
            if (!folder)
                refuse(homeName, "no folder \"" + *written + "\" on the box or in the file");
            // For an unknown folder the plan is already refused; the written name only serves to
            // finish building the step.
            home = folder.value_or(*written);
        }
        m_steps.push_back(CommandStep(
            changes,
            FtpAnonymousCommand(
                fileValue<bool>({"ftp", "", "anonymous"}).value_or(m_state.ftpAnonymous),
                fileValue<bool>({"ftp", "", "anonymous_read_only"}).value_or(m_state.ftpAnonymousReadOnly),
                home)));
    }

    // Stopping the FTP server or moving its port cuts its users' connections: late.
    void planFtpServer() {
        // The switch and the port share one command. When the file sets the switch alone, the
        // box's own port text goes back with it, without the length and port checks below.
        std::vector<SettingDifference> changes = differencesOf("ftp", "enabled");
        const std::vector<SettingDifference> port = differencesOf("ftp", "port");
        changes.insert(changes.end(), port.begin(), port.end());
        if (changes.empty())
            return;
        const SettingName portName{"ftp", "", "port"};
        const std::optional<std::int64_t> wantedPort = fileValue<std::int64_t>(portName);
        const std::string typedPort = wantedPort ? std::to_string(*wantedPort) : m_state.ftpPort;
        if (wantedPort) {
            if (std::optional<Refusal> refusal = CheckFieldLength(
                    typedPort, {TextKey("FTP Configuration"), TextKey("Port"), FtpPortFieldLength});
                refusal || (refusal = CheckFtpPort(typedPort)))
                refuse(portName, *refusal, typedPort);
        }
        m_steps.push_back(CommandStep(
            changes, FtpServerCommand(fileValue<bool>({"ftp", "", "enabled"}).value_or(m_state.ftpEnabled()),
                                      typedPort)));
    }

    // After the accounts and the anonymous home have left them.
    void planFolderDeletions() {
        std::vector<std::string> names;
        for (const FolderEntry& folder : FolderEntries(m_state))
            names.push_back(folder.name);
        for (const SettingDifference& difference : differencesOf("folder", "")) {
            // Entries set to true are new folders, which planFolders has already dealt with.
            if (difference.file != SettingValue(false))
                continue;
            m_deletions.push_back("folder " + difference.name.item + " and everything in it");
            // The command must name the folder in the box's own bytes, which can differ from the
            // file's writing.
            m_steps.push_back(
                CommandStep({difference}, DeleteFolderCommand(BoxNameOf(names, difference.name.item),
                                                              FileServerCommandPage)));
        }
    }

    // The LAN's other machines may lose their addresses: next to last.
    void planDhcpServer() {
        for (const SettingDifference& difference : differencesOf("dhcp_server", "enabled"))
            m_steps.push_back(
                CommandStep({difference}, DhcpServerCommand(difference.file == SettingValue(true))));
    }

    // The box is known by its names on the network: last.
    void planNames() {
        const std::vector<SettingDifference> changes = differencesOfTable("names");
        if (changes.empty())
            return;
        // Both names go out in one command, so one that the file leaves out is filled from the
        // box. The length checks below look at both, whichever side they came from.
        const std::string host = fileValue<std::string>({"names", "", "host"}).value_or(m_state.hostName);
        const std::string group = fileValue<std::string>({"names", "", "group"}).value_or(m_state.groupName);
        for (const auto& [typed, field, key] : {std::tuple{&host, words::HostNameField, "host"},
                                                std::tuple{&group, words::GroupNameField, "group"}}) {
            if (const std::optional<Refusal> refusal = CheckFieldLength(*typed, field))
                refuse({"names", "", key}, *refusal);
        }
        // The identity rules look at the two names together, and the command carries the names as
        // this check returns them.
        const IdentityCheck check = CheckIdentity(host, group);
        if (check.refusal)
            refuse({"names", "", "host"}, *check.refusal);
        m_steps.push_back(CommandStep(changes, IdentityCommand(check.hostName, check.groupName)));
    }

    const BoxSettings& m_file;
    const BoxState& m_state;
    CommandEnvironment& m_environment;
    const ApplyChoices& m_choices;
    // Holds the differences found and the settings that addDifference copies for new items.
    std::vector<SettingDifference> m_differences;
    // Pairs of table and item.
    std::set<std::pair<std::string, std::string>> m_newItems;
    // In the order of sending.
    std::vector<Step> m_steps;
    // Accounts skipped for want of a password. They do not refuse the plan, but they keep a run
    // from ending as Done.
    std::vector<std::string> m_leftOut;
    std::vector<std::string> m_deletions;
    bool m_refused = false;
};

// The word brings its own colon and space, as in "done: ".
void PrintChanges(std::ostream& out, const char* word, const std::vector<SettingDifference>& changes) {
    for (const SettingDifference& change : changes)
        out << word << ChangeText(change) << "\n";
}

// The differences the box still has once applied: a share's password never counts, it cannot be read.
std::vector<SettingDifference> Remaining(const BoxSettings& file, const BoxSettings& box) {
    // Any difference that stays in this list makes the apply end as Refused.
    std::vector<SettingDifference> differences = DiffSettings(file, box);
    std::erase_if(differences, IsUnreadable);
    return differences;
}

} // namespace

// A failed read at the start returns its own status, a refused value InputRefused and a declined
// deletion NothingDone, each of them before a single command of the plan is sent.
int ApplySettings(const BoxSettings& file, BoxSession& session, const ApplyChoices& choices) {
    CommandEnvironment& environment = session.environment();
    std::ostream& out = environment.out;
    const std::optional<BoxState> state = session.readState();
    if (!state)
        return ExitStatusOf(session.lastRead());
    int status = ExitStatus::Done;
    // The file decides which details are read. The read after the steps uses the same choice, so
    // that the two can be compared with the file alike.
    const std::optional<BoxSettings> before = ReadBoxSettings(session, DetailsNamedBy(file), status);
    if (!before)
        return status;
    const ApplyPlan plan(file, *before, *state, environment, choices);
    // One refused value holds back the whole file, so a bad value cannot leave the box half set.
    if (plan.refused())
        return ExitStatus::InputRefused;
    for (const std::string& line : plan.leftOut())
        out << "left out: " << line << "\n";
    const std::vector<Step>& steps = plan.steps();
    // A dry run ends before the question and before any command. A left-out account still makes it
    // Refused, so that the exit status shows the gap.
    if (choices.dryRun) {
        for (const Step& step : steps)
            PrintChanges(out, "would change: ", step.changes);
        return plan.leftOut().empty() ? ExitStatus::Done : ExitStatus::Refused;
    }
    // The question is asked once for all deletions, before the first step. A no therefore leaves
    // the changes that delete nothing unsent as well.
    if (const std::string deleted = plan.deletions();
        !deleted.empty() &&
        !Confirmed(environment, choices.yes, session.address(), [&deleted](const std::string& boxes) {
            return "Delete " + deleted + " on " + boxes + "?";
        }))
        return ExitStatus::NothingDone;
    for (size_t sent = 0; sent < steps.size(); ++sent) {
        status = steps[sent].send(session);
        if (status == ExitStatus::Done)
            continue;
        // The failed step counts as not done. If the third of five fails, sent is 2: the message
        // says command 3 of 5, the first two steps are listed as done and the last three as not
        // done.
        environment.err << "stopped: command " << sent + 1 << " of " << steps.size() << " was not taken\n";
        for (size_t step = 0; step < steps.size(); ++step)
            PrintChanges(out, step < sent ? "done: " : "not done: ", steps[step].changes);
        return status;
    }
    // With nothing sent there is nothing to read back, so the left-out accounts alone decide the
    // status.
    if (steps.empty())
        return plan.leftOut().empty() ? ExitStatus::Done : ExitStatus::Refused;
    // A command that was taken does not prove that the box kept the value, so the result is judged
    // by a fresh read.
    const std::optional<BoxSettings> after = ReadBoxSettings(session, DetailsNamedBy(file), status);
    if (!after)
        return status;
    const std::vector<SettingDifference> remaining = Remaining(file, *after);
    for (const Step& step : steps) {
        for (const SettingDifference& change : step.changes) {
            // Names alone are compared, since the box may now hold a third value that is neither
            // the old one nor the file's.
            const bool kept =
                std::any_of(remaining.begin(), remaining.end(),
                            [&change](const SettingDifference& left) { return left.name == change.name; });
            // The text shows the value from before the apply and the file's, also for a change the
            // box did not keep.
            out << (kept ? "not changed: " : "changed: ") << ChangeText(change) << "\n";
        }
    }
    // An account that was left out still differs in this read, so it makes the result Refused
    // without a test of its own.
    return remaining.empty() ? ExitStatus::Done : ExitStatus::Refused;
}

} // namespace tessel::cli
