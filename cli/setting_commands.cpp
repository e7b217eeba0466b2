/*
 * Registers and runs the console commands that change a box's names, admin password, clock, DHCP
 * server, language and IP address. Registration ties option structs to the CLI11 parser, which
 * fills them later; the matching Run function then checks what was typed, opens a BoxSession,
 * sends one built command and returns an exit status. The clock and language commands read the
 * box's state first, the one for the values that stay, the other for the list to choose from. Bad
 * usage is thrown as UsageError, while a value the console would refuse is told on the error
 * stream and returned as a status.
 */
#include "cli/box_command_registration.h"
#include "cli/box_session.h"
#include "cli/command_registration.h"
#include "cli/credentials.h"
#include "cli/input_checks.h"
#include "cli/request_notes.h"
#include "cli/state_listing.h"
#include "cli/usage_error.h"
#include "core/console/command_builders.h"
#include "core/console/page_tabs.h"
#include "core/console/status_rules.h"
#include "core/discovery/subnet.h"
#include "net/box_state.h"
#include "platform/conversion.h"
#include "platform/text_key.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <ostream>

namespace tessel::cli {
namespace {

// "2024/05/06" or "07:08:09" in its three parts.
std::array<std::string, 3> ThreeParts(const std::string& text, char separator) {
    // For 2024/05/06 the separators are at 4 and 7, which gives 2024, then the two characters from
    // 5 (05), then everything from 8 (06). A single separator or a third one is refused. An empty
    // part, as in 2024//06, passes here and is left to the later checks.
    const size_t first = text.find(separator);
    const size_t second = first == std::string::npos ? first : text.find(separator, first + 1);
    if (second == std::string::npos || text.find(separator, second + 1) != std::string::npos)
        throw UsageError("expected three parts separated by '" + std::string(1, separator) + "': " + text);
    return {text.substr(0, first), text.substr(first + 1, second - first - 1), text.substr(second + 1)};
}

// The date and time group as the box has it now, the way the Status page shows it.
DateTimeSettings DateTimeOfBox(const BoxState& box) {
    // The server is held either as a list entry or as typed text. With a listed server the typed
    // text stays empty, so that the flag and the two names agree.
    const bool listed = box.listedTimeServer();
    return {box.year,
            box.month,
            box.day,
            box.hour,
            box.minute,
            box.second,
            box.sntpEnabled,
            listed,
            TimeServerNames[size_t(TimeServerEntry(box.timeServer))],
            listed ? std::string() : box.timeServer,
            TimeZoneEntry(box.timeZone),
            box.timeZone};
}

// The list entry of a zone given on the command line; anything but a listed zone is refused, a
// text that is no number too.
int TypedZoneEntry(const std::string& zone) {
    int entry = -1;
    try {
        // Empty text skips the conversion and counts as unlisted, and text that is no number
        // throws ConversionError. Both end as -1, so the one test below covers them together with
        // a number outside the list, such as 13.
        entry = zone.empty() ? -1 : TimeZoneEntry(zone);
    } catch (const ConversionError&) {
        entry = -1;
    }
    if (entry < 0)
        throw UsageError("the zone is a number of hours from -12 to 12");
    return entry;
}

// The words must match exactly, in lower case. The parser admits what the Switches list holds, so
// a word added there must be added here too, or it ends in the UsageError.
bool ParseSwitch(const std::string& word) {
    if (word == "enable" || word == "on")
        return true;
    if (word == "disable" || word == "off")
        return false;
    throw UsageError("expected enable or disable, not " + word);
}

// What set-time hands to its session as the values to report once the box took the change.
const std::vector<std::string> DateTimeKeys = {StateKey::CurrentTime, StateKey::SntpAuto,
                                               StateKey::TimeServerMode, StateKey::TimeServer,
                                               StateKey::TimeZone};

struct NamesOptions {
    LoginOptions login;
    OutputForm output = OutputForm::Text;
    std::string host;
    std::string group;
};

// An unset option means that the box's own value goes back unchanged. A plain string could not
// tell that apart from a value typed as empty.
struct TimeOptions {
    LoginOptions login;
    OutputForm output = OutputForm::Text;
    std::optional<std::string> date;
    std::optional<std::string> time;
    std::optional<std::string> sntp;
    std::optional<std::string> server;
    std::optional<std::string> zone;
};

struct SwitchOptions {
    LoginOptions login;
    OutputForm output = OutputForm::Text;
    std::string state;
};

// The index counts from 0 in the box's own language list.
struct LanguageOptions {
    LoginOptions login;
    OutputForm output = OutputForm::Text;
    int index = 0;
};

// There is no output form here, as set-ip prints no values read back. The numbers are whatever
// followed the mode; how many there may be is checked in RunSetIp.
struct AddressOptions {
    LoginOptions login;
    std::string mode;
    std::vector<std::string> numbers;
};

constexpr const char* IdentificationTitle = TextKey("Identification");
constexpr WindowField HostNameField{IdentificationTitle, TextKey("Host Name"), NameFieldLength};
constexpr WindowField GroupNameField{IdentificationTitle, TextKey("Group Name"), NameFieldLength};
constexpr WindowField AdminPasswordField{TextKey("Administration"), TextKey("Password"),
                                         AdminPasswordFieldLength, true};
constexpr WindowField TimeServerField{TextKey("Date and Time"), TextKey("Time Server"),
                                      TimeServerFieldLength};
constexpr const char* IpTitle = TextKey("IP Infomation");
// RunSetIp pairs these fields with its values by index, so the order of address, mask, gateway and
// primary DNS must be the same in both arrays.
constexpr std::array<WindowField, 4> AddressFields{{{IpTitle, TextKey("IP Address"), AddressFieldLength},
                                                    {IpTitle, TextKey("Subnet Mask"), AddressFieldLength},
                                                    {IpTitle, TextKey("Gateway"), AddressFieldLength},
                                                    {IpTitle, TextKey("Primary DNS"), AddressFieldLength}}};

// The name whose refused character the refusal tells: it ends the text.
std::optional<std::string_view> NameEndingRefusal(const Refusal& refusal, const IdentityCheck& check) {
    // The space put before the name keeps it from matching the tail of a longer word: a host AS
    // does not match a text that ends in NAS. An empty name is passed over, since it would match a
    // text that merely ends in a space. The returned view points into check, which must outlive
    // its use.
    for (const std::string* name : {&check.groupName, &check.hostName}) {
        if (!name->empty() && refusal.text.ends_with(" " + *name))
            return *name;
    }
    return std::nullopt;
}

// Both lengths and the identity rules are checked before the session is made, so a refused name
// sends no command. The names sent are those CheckIdentity gives back, not the typed ones.
int RunSetNames(const NamesOptions& options, CommandEnvironment& environment) {
    for (const auto& [typed, field] :
         {std::pair{&options.host, HostNameField}, {&options.group, GroupNameField}}) {
        if (const std::optional<Refusal> refusal = CheckFieldLength(*typed, field))
            return Refuse(environment.err, *refusal);
    }
    const IdentityCheck check = CheckIdentity(options.host, options.group);
    if (check.refusal)
        return Refuse(environment.err, *check.refusal, NameEndingRefusal(*check.refusal, check));
    BoxSession session(environment, CredentialsFrom(options.login, environment), StatusPageIndex,
                       {StateKey::HostName, StateKey::GroupName}, options.output);
    return session.send(IdentityCommand(check.hostName, check.groupName));
}

// The login's credentials are taken before the new password. With --password-stdin the new
// password is the next line of standard input, so turning the two round would mix up the lines.
int RunSetPassword(const LoginOptions& login, CommandEnvironment& environment) {
    BoxSession session(environment, CredentialsFrom(login, environment), StatusPageIndex);
    const auto [password, verification] = ReadNewPassword(environment, login.passwordStdin, "New password");
    // The second check runs only when the first finds nothing, so at most one refusal is told.
    if (std::optional<Refusal> refusal = CheckFieldLength(password, AdminPasswordField);
        refusal || (refusal = CheckNewPassword(password, verification)))
        return Refuse(environment.err, *refusal);
    const int status = session.send(AdminPasswordCommand(password, verification));
    if (status == ExitStatus::Done)
        Note(environment, "The box takes the new password from now on.");
    return status;
}

// What the command line gave of the date and time group, checked as the fields would hold it:
// what the box already has is sent back as it came.
std::optional<Refusal> CheckTypedTime(const TimeOptions& options, const DateTimeSettings& settings) {
    // The first refusal found is the one returned. With --time alone, an odd date that the box
    // already holds does not block the change. The zone is not among the checks because
    // TypedZoneEntry has already refused a bad one by then.
    std::optional<Refusal> refusal;
    if (options.date)
        refusal = CheckCalendarDate(settings.year, settings.month, settings.day);
    if (!refusal && options.time)
        refusal = CheckTimeOfDay(settings.hour, settings.minute, settings.second);
    if (!refusal && options.server)
        refusal = CheckFieldLength(*options.server, TimeServerField);
    return refusal;
}

// One command carries the whole date and time group, so the box's state is read first and the
// typed parts are laid over it. With --zone alone, the date, time, SNTP switch and server go back
// as they were read.
int RunSetTime(const TimeOptions& options, CommandEnvironment& environment) {
    BoxSession session(environment, CredentialsFrom(options.login, environment), StatusPageIndex,
                       DateTimeKeys, options.output);
    const std::optional<BoxState> box = session.readState();
    // Without a state there is nothing to fill the gaps with, so no command is sent and the failed
    // read decides the exit status.
    if (!box)
        return ExitStatusOf(session.lastRead());
    DateTimeSettings settings = DateTimeOfBox(*box);
    if (const auto date = options.date) {
        const auto [year, month, day] = ThreeParts(*date, '/');
        settings.year = year;
        settings.month = month;
        settings.day = day;
    }
    if (const auto time = options.time) {
        const auto [hour, minute, second] = ThreeParts(*time, ':');
        settings.hour = hour;
        settings.minute = minute;
        settings.second = second;
    }
    if (const auto sntp = options.sntp)
        settings.sntpEnabled = ParseSwitch(*sntp);
    if (const auto server = options.server) {
        // A name from the list goes into the listed slot and any other into the typed one; the
        // flag must agree with the slot that was filled.
        const bool listed =
            std::find(TimeServerNames.begin(), TimeServerNames.end(), *server) != TimeServerNames.end();
        settings.listedServerChosen = listed;
        if (listed)
            settings.listedServer = *server;
        else
            settings.typedServer = *server;
    }
    if (const auto zone = options.zone)
        settings.zoneEntry = TypedZoneEntry(*zone);
    if (const std::optional<Refusal> refusal = CheckTypedTime(options, settings))
        return Refuse(environment.err, *refusal);
    // This runs even without --server, since a server taken over from the box is sent too.
    if (const std::optional<Refusal> refusal =
            CheckTimeServer(!settings.listedServerChosen, settings.typedServer))
        return Refuse(environment.err, *refusal);
    return session.send(DateTimeCommand(settings));
}

int RunSetDhcpServer(const SwitchOptions& options, CommandEnvironment& environment) {
    // The word is parsed before the session is made, so a wrong one ends the command before any
    // exchange with the box.
    const bool enabled = ParseSwitch(options.state);
    BoxSession session(environment, CredentialsFrom(options.login, environment), StatusPageIndex,
                       {StateKey::DhcpServer}, options.output);
    return session.send(DhcpServerCommand(enabled));
}

// The window offers only the box's own languages, so the number must stand for one of them.
int RunSetLanguage(const LanguageOptions& options, CommandEnvironment& environment) {
    BoxSession session(environment, CredentialsFrom(options.login, environment), StatusPageIndex,
                       {StateKey::DefaultLanguage, StateKey::LanguageList}, options.output);
    const std::optional<BoxState> box = session.readState();
    if (!box)
        return ExitStatusOf(session.lastRead());
    const size_t languages = LanguageEntries(box->languageList).size();
    // The place counts from 0: with 3 languages 0 to 2 are accepted, while -1 and 3 are refused
    // and no command is sent.
    if (ListedEntry(options.index, languages) < 0) {
        environment.err << "Language: the box lists " << languages << " languages, 0 to " << languages - 1
                        << ", not " << options.index << "\n";
        return ExitStatus::InputRefused;
    }
    const int status = session.send(LanguageCommand(options.index));
    if (status == ExitStatus::Done)
        Note(environment, "Language: Please restart system to apply changes!");
    return status;
}

// The checks of usage and values come before the session is made. A wrong count of addresses is a
// UsageError, a value the console would refuse returns InputRefused.
int RunSetIp(const AddressOptions& options, CommandEnvironment& environment) {
    const bool automatic = options.mode == "auto";
    StaticAddress address;
    if (!automatic) {
        const std::vector<std::string>& numbers = options.numbers;
        if (numbers.size() < 3 || numbers.size() > 5)
            throw UsageError("static takes IP MASK GATEWAY [PDNS [SDNS]]");
        // A DNS address that was left out becomes empty text: with three numbers both are empty,
        // with four only the second.
        const auto optional = [&numbers](size_t index) {
            return index < numbers.size() ? numbers[index] : std::string();
        };
        address = {numbers[0], numbers[1], numbers[2], optional(3), optional(4)};
        const std::array<const std::string*, AddressFields.size()> typed{
            &address.address, &address.subnetMask, &address.gateway, &address.primaryDns};
        for (size_t i = 0; i < typed.size(); ++i) {
            if (const std::optional<Refusal> refusal = CheckFieldLength(*typed[i], AddressFields[i]))
                return Refuse(environment.err, *refusal);
        }
        // The length check above does not look at the form of the text, so the IP address gets
        // this test as well.
        if (!IsDottedAddress(address.address)) {
            environment.err << "IP Infomation: the IP address must be four numbers from 0 to 255 "
                               "separated by dots: '"
                            << address.address << "'\n";
            return ExitStatus::InputRefused;
        }
    } else if (!options.numbers.empty()) {
        throw UsageError("auto takes no addresses");
    }
    BoxSession session(environment, CredentialsFrom(options.login, environment), IpConfigPageIndex);
    const int status = session.send(automatic ? AutomaticAddressCommand() : StaticAddressCommand(address));
    // The box has taken the command by then, so a failed subnet check only adds a line on the
    // error stream and the exit status stays Done.
    if (status == ExitStatus::Done && !CheckSubNet(session.address(), environment.adapters()))
        environment.err << "Search for Remote Devices: Subnet differ, Connection fail\n";
    return status;
}

// A console command: its login options, then what else it takes.
template <typename Options>
CLI::App* AddLoginCommand(CLI::App& tessel, CommandRun& run, const char* name, const char* description,
                          CommandBody<Options> body, const std::shared_ptr<Options>& options,
                          LoginOptions& login) {
    // The login options are a parameter of their own because set-password's options are a
    // LoginOptions themselves, while the other structs hold one as a member. They must lie inside
    // options, so that they live as long as the command body that reads them.
    CLI::App* command = tessel.add_subcommand(name, description);
    AddLoginOptions(*command, login);
    RunOnEachBox(*command, run, body, options);
    return command;
}

// A console command that prints the values it changed, read back from the box, as `tessel state`
// prints them: --json and --plain as there.
template <typename Options>
CLI::App* AddReportingCommand(CLI::App& tessel, CommandRun& run, const char* name, const char* description,
                              CommandBody<Options> body, const std::shared_ptr<Options>& options) {
    // This fits a body that hands its state keys and output form to the session. The bodies of
    // set-ip and set-password pass neither, so those commands are added with AddLoginCommand.
    CLI::App* command = AddLoginCommand(tessel, run, name, description, body, options, options->login);
    AddOutputOptions(*command, options->output);
    AddHelpNote(*command, "Once the box took the change, the values it now has are printed as `tessel state` "
                          "prints them.");
    return command;
}

const std::vector<std::string> Switches = {"enable", "disable", "on", "off"};

} // namespace

// CLI11 keeps references to the option fields and writes to them while parsing, after this
// function has returned. The structs are therefore shared with the command body and must not
// become locals.
void AddSettingCommands(CLI::App& tessel, CommandRun& run) {
    auto names = std::make_shared<NamesOptions>();
    CLI::App* setNames = AddReportingCommand(tessel, run, "set-names", "set the box's host and group names",
                                             RunSetNames, names);
    setNames->add_option("HOST", names->host, "the new host name")->required();
    setNames->add_option("GROUP", names->group, "the new group name")->required();

    auto login = std::make_shared<LoginOptions>();
    CLI::App* setPassword = AddLoginCommand(tessel, run, "set-password", "set the box's admin password",
                                            RunSetPassword, login, *login);
    AddHelpNote(*setPassword, "The new password is asked twice; with --password-stdin it is the next line of "
                              "standard input,\nor it comes from the TESSEL_NEW_PASSWORD variable.");

    auto time = std::make_shared<TimeOptions>();
    CLI::App* setTime = AddReportingCommand(
        tessel, run, "set-time", "set the box's date, time and time server; what is not given stays",
        RunSetTime, time);
    // None of the options is required: set-time without any sends the box its own values back.
    setTime->add_option("--date", time->date, "the date, Y/M/D");
    setTime->add_option("--time", time->time, "the time of day, H:M:S");
    setTime->add_option("--sntp", time->sntp, "set the clock from the time server")
        ->check(CLI::IsMember(Switches));
    setTime->add_option("--server", time->server, "the time server");
    setTime->add_option("--zone", time->zone, "the time zone, hours from -12 to 12");

    auto dhcp = std::make_shared<SwitchOptions>();
    CLI::App* setDhcp = AddReportingCommand(tessel, run, "set-dhcp-server", "switch the box's DHCP server",
                                            RunSetDhcpServer, dhcp);
    setDhcp->add_option("STATE", dhcp->state, "enable or disable")
        ->required()
        ->check(CLI::IsMember(Switches));

    auto language = std::make_shared<LanguageOptions>();
    CLI::App* setLanguage = AddReportingCommand(tessel, run, "set-language", "choose the box's language",
                                                RunSetLanguage, language);
    setLanguage->add_option("INDEX", language->index, "the language's place in the box's list")->required();

    auto address = std::make_shared<AddressOptions>();
    CLI::App* setIp = AddLoginCommand(tessel, run, "set-ip", "set how the box gets its IP address", RunSetIp,
                                      address, address->login);
    setIp->add_option("MODE", address->mode, "auto (DHCP) or static")
        ->required()
        ->check(CLI::IsMember({"auto", "static"}));
    // Not required, so that auto can be given without addresses. The count that static needs is
    // not known to the parser.
    setIp->add_option("ADDRESSES", address->numbers, "for static: IP MASK GATEWAY [PDNS [SDNS]]");
}

} // namespace tessel::cli
