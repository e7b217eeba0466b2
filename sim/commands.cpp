/*
 * Turns a CGI request into a change of the simulated box's state. RunCommand decodes the query,
 * finds the entry whose path and type both match, and hands that entry's function a copy of the
 * state, which replaces the original only when the function reports success. The functions here
 * check their values before they assign them, reading numbers and switches through two shared
 * helpers. A disk scan ends another way: FinishScan compares the time given with the stored end
 * and edits the state directly.
 */
#include "sim/commands.h"

#include "platform/ipv4_address.h"
#include "sim/command_actions.h"
#include "sim/text_rules.h"

#include <arpa/inet.h>

#include <algorithm>
#include <optional>

namespace tessel::sim {

// Both bounds are inclusive: with 1 and 12, a value of 12 is returned and 13 gives none.
std::optional<int> Number(const QueryParameters& query, std::string_view name, int min, int max) {
    const std::optional<int> number = ParseDecimal(query.Value(name).value_or(""));
    if (!number || *number < min || *number > max)
        return std::nullopt;
    return number;
}

// Test the optional before its value: DISABLE gives an engaged optional holding false, while a
// missing or differently spelled value, such as "enable", gives none.
std::optional<bool> Switch(const QueryParameters& query, std::string_view name) {
    const std::string value = query.Value(name).value_or("");
    if (value == "ENABLE")
        return true;
    if (value == "DISABLE")
        return false;
    return std::nullopt;
}

namespace {

using Clock = CommandClock;

bool IsOptionalAddress(std::string_view text) {
    return text.empty() || ParseIPv4(std::string(text));
}

// An address a box can live at: not the unspecified or a broadcast, multicast or reserved one.
bool IsBoxHostAddress(std::string_view text) {
    const std::optional<in_addr> parsed = ParseIPv4(std::string(text));
    if (!parsed)
        return false;
    const unsigned firstOctet = ntohl(parsed->s_addr) >> 24;
    return firstOctet != 0 && firstOctet < 224;
}

bool ApplyHostAndGroup(BoxState& state, const QueryParameters& query, Clock) {
    const std::string host = query.Value("hostname").value_or("");
    const std::string group = query.Value("group_name").value_or("");
    if (!IsValidBoxName(host) || !IsValidBoxName(group))
        return false;
    state.hostName = host;
    state.groupName = group;
    return true;
}

bool ApplyPassword(BoxState& state, const QueryParameters& query, Clock) {
    const std::optional<std::string> password = query.Value("TF_password");
    // A missing repeat field compares as unequal to a password that is present, so it is refused
    // like a mistyped one.
    if (!password || password->empty() || query.Value("TF_passwordl") != password)
        return false;
    state.password = *password;
    return true;
}

bool ApplyDateAndTime(BoxState& state, const QueryParameters& query, Clock now) {
    using namespace std::chrono;
    const std::optional<bool> sntp = Switch(query, "R_sntp");
    const std::string mode = query.Value("R_sntp_server").value_or("");
    const std::optional<int> zone = Number(query, "sntp_timezone", -12, 12);
    const std::optional<int> yearNumber = Number(query, "day0", 1970, 2037);
    const std::optional<int> monthNumber = Number(query, "day1", 1, 12);
    const std::optional<int> dayNumber = Number(query, "day2", 1, 31);
    const std::optional<int> hour = Number(query, "time0", 0, 23);
    const std::optional<int> minute = Number(query, "time1", 0, 59);
    const std::optional<int> second = Number(query, "time2", 0, 59);
    if (!sntp || (mode != "0" && mode != "1") || !zone || !yearNumber || !monthNumber || !dayNumber ||
        !hour || !minute || !second)
        return false;
    // Each number is in its own range by now, but together they may name no real day: 2023, 2 and
    // 30 pass the checks above and fail date.ok() below.
    const year_month_day date{year{*yearNumber}, month{static_cast<unsigned>(*monthNumber)},
                              day{static_cast<unsigned>(*dayNumber)}};
    constexpr size_t MaxServerLength = 64;
    const std::string server = query.Value(mode == "1" ? "sntp_input" : "Sntp_ip").value_or("");
    if (!date.ok() || server.empty() || server.size() > MaxServerLength)
        return false;

    state.time.sntpEnabled = *sntp;
    state.time.manualServer = mode == "1";
    state.time.server = server;
    state.time.zone = *zone;
    // The box has no way to reach a time server, so the time typed in stands whatever the mode.
    const sys_seconds typed = sys_days{date} + hours{*hour} + minutes{*minute} + seconds{*second};
    // The difference is added to the offset, not stored in its place, because BoxLocalTime is
    // given the settings with the current offset. If the box reads 12:00:00 and 12:05:00 was
    // typed, five minutes are added. The new zone must already be stored, or the difference would
    // be taken against the old settings.
    state.time.clockOffset += typed - BoxLocalTime(state.time, now);
    return true;
}

bool ApplyDhcpServer(BoxState& state, const QueryParameters& query, Clock) {
    const std::optional<bool> enabled = Switch(query, "R_dhcps");
    const std::string wins = query.Value("TF_wins").value_or("");
    const std::optional<int> poolMin = Number(query, "TF_ippoolmin", 1, 254);
    const std::optional<int> poolMax = Number(query, "TF_ippoolmax", 1, 254);
    const std::optional<int> days = Number(query, "TF_lease_day", 0, 999);
    const std::optional<int> hours = Number(query, "TF_lease_hr", 0, 23);
    const std::optional<int> minutes = Number(query, "TF_lease_min", 0, 59);
    if (!enabled || !IsOptionalAddress(wins) || !poolMin || !poolMax || *poolMin > *poolMax || !days ||
        !hours || !minutes)
        return false;
    // The values are matched to the fields by position, so swapping two of the numbers would still
    // compile.
    state.dhcpServer = {*enabled, wins, *poolMin, *poolMax, *days, *hours, *minutes};
    return true;
}

bool ApplyLanguage(BoxState& state, const QueryParameters& query, Clock) {
    // The number is an index into state.languages. The size is made an int before the subtraction,
    // so an empty list gives a maximum of -1 and refuses every number instead of wrapping round.
    const std::optional<int> language =
        Number(query, "lang", 0, static_cast<int>(state.languages.size()) - 1);
    if (!language)
        return false;
    state.language = *language;
    return true;
}

// The box asks a DHCP server from now on; until one answers it keeps the address it has.
bool ApplyAutomaticAddress(BoxState& state, const QueryParameters&, Clock) {
    state.network.ipType = "DHCP CLIENT";
    return true;
}

bool ApplyStaticAddress(BoxState& state, const QueryParameters& query, Clock) {
    NetworkSettings network{"FIXED IP",
                            query.Value("ip").value_or(""),
                            query.Value("submask").value_or(""),
                            query.Value("gateway").value_or(""),
                            query.Value("pdns").value_or(""),
                            query.Value("sdns").value_or("")};
    if (!IsBoxHostAddress(network.address) || !ParseIPv4(network.submask) || !ParseIPv4(network.gateway) ||
        !IsOptionalAddress(network.primaryDns) || !IsOptionalAddress(network.secondaryDns))
        return false;
    state.network = std::move(network);
    return true;
}

// The box answers the command, then goes silent while it restarts.
bool ApplyReboot(BoxState& state, const QueryParameters&, Clock now) {
    state.silentUntil = now + state.rebootDowntime;
    return true;
}

// Every setting as it came from the factory, the administrator password included. The disk keeps
// its folders: the factory shares and home folder come back only where their folder still is.
bool ApplyFactoryDefaults(BoxState& state, const QueryParameters&, Clock) {
    // This local pointer keeps the factory state alive while state, which holds a pointer to it,
    // is overwritten. It is put back afterwards so that a later reset still finds it.
    const std::shared_ptr<const BoxState> factory = state.factory;
    if (!factory)
        return false;
    const std::vector<std::string> folders = state.folders;
    const auto onDisk = [&folders](const std::string& name) {
        return std::find(folders.begin(), folders.end(), name) != folders.end();
    };
    state = *factory;
    state.factory = factory;
    state.folders = folders;
    // Pruning has to follow the assignment, since it is the factory's entries that are checked. If
    // the disk holds only "music", a factory share "video" and its password are dropped.
    std::erase_if(state.shares, [&](const std::string& share) { return !onDisk(share); });
    std::erase_if(state.sharePasswords, [&](const auto& entry) { return !onDisk(entry.first); });
    if (!onDisk(state.ftp.anonymousHome))
        state.ftp.anonymousHome.clear();
    return true;
}

// Path and type together are the key, since one program serves many types. The lookup takes the
// first match, so a second entry with the same pair would never run.
struct Command {
    std::string_view path;
    std::string_view type;
    CommandAction apply;
};

// A new command is one entry here and one function above.
constexpr Command Commands[] = {
    {"/nas.cgi", "cifs_config_apply", ApplyHostAndGroup},
    {"/man.cgi", "auth_apply", ApplyPassword},
    {"/man.cgi", "sntp_apply", ApplyDateAndTime},
    {"/dhcps.cgi", "dhcps_apply", ApplyDhcpServer},
    {"/nas.cgi", "nas_lang_apply", ApplyLanguage},
    {"/dhcpc.cgi", "dhcpc_apply", ApplyAutomaticAddress},
    {"/if.cgi", "wan_fixip_apply", ApplyStaticAddress},
    {"/man.cgi", "reboot", ApplyReboot},
    {"/man.cgi", "default_setting", ApplyFactoryDefaults},
    {"/nas.cgi", "fm_mkdir_apply", ApplyMakeFolder},
    {"/nas.cgi", "fm_rename_apply", ApplyRenameFolder},
    {"/nas.cgi", "fm_rmdir_apply", ApplyRemoveFolder},
    {"/nas.cgi", "nas_apply", ApplyShareChange},
    {"/nas.cgi", "nas_mod", ApplySharePassword},
    {"/nas.cgi", "ide_set", ApplyDiskSleep},
    {"/nas.cgi", "IDE_init", ApplyFormat},
    {"/nas.cgi", "ide_scandisk_start", ApplyStartScan},
    {"/nas.cgi", "ide_fixdisk_start", ApplyClearScan},
    {"/nas.cgi", "ftps_state_apply", ApplyFtpServer},
    {"/nas.cgi", "ftps_anonymous_apply", ApplyFtpAnonymous},
    {"/nas.cgi", "ftps_userid_set", ApplySelectFtpAccount},
    {"/nas.cgi", "ftps_user_add", ApplySetFtpAccount},
    {"/nas.cgi", "ftps_user_enabled", ApplyToggleFtpAccount},
    {"/nas.cgi", "ftps_user_del", ApplyDeleteFtpAccount},
    {"/nas.cgi", "ftps_add_share", ApplyAddFtpAccountFolder},
    {"/nas.cgi", "ftps_del_share", ApplyRemoveFtpAccountFolder},
};

} // namespace

bool IsCgiProgram(std::string_view path) {
    return std::any_of(std::begin(Commands), std::end(Commands),
                       [path](const Command& command) { return command.path == path; });
}

CommandOutcome RunCommand(BoxState& state, std::string_view path, std::string_view rawQuery, Clock now,
                          bool failEveryCommand) {
    const QueryParameters query = QueryParameters::Parse(rawQuery);
    // Built before anything can go wrong, as each refusal returns it. Without a failure parameter
    // the location is just "/".
    CommandOutcome failed{false, "/" + query.Value("failure").value_or("")};
    const std::string type = query.Value("type").value_or("");
    const auto command =
        std::find_if(std::begin(Commands), std::end(Commands), [&](const Command& candidate) {
            return candidate.path == path && candidate.type == type;
        });
    // The test faults count every command, whatever it is.
    const bool failedByCount = state.commandsToFail > 0 || state.failingCommand == 1;
    // The verdict above is taken before the counts go down. A failingCommand of 3 becomes 2, then
    // 1, and so fails the third command; at 0 it fails none. Both counts are lowered in state
    // itself, not in the copy, so they move on even when the command fails.
    state.commandsToFail = std::max(state.commandsToFail - 1, 0);
    state.failingCommand = std::max(state.failingCommand - 1, 0);
    if (failedByCount)
        return failed;
    if (failEveryCommand || command == std::end(Commands))
        return failed;
    BoxState changed = state;
    if (!command->apply(changed, query, now))
        return failed;
    state = std::move(changed);
    return {true, "/" + query.Value("redirect").value_or("")};
}

void FinishScan(BoxState& state, Clock now) {
    DiskInfo& disk = state.disk;
    if (!disk.scanEndsAt || now < *disk.scanEndsAt)
        return;
    // Clearing the end time makes later calls return at once, so the report is written once per
    // scan.
    disk.scanEndsAt.reset();
    // scanFindsErrors is the outcome set in advance; scanFoundErrors takes it over only now that
    // the scan has ended.
    disk.scanFoundErrors = disk.scanFindsErrors;
    disk.scanReport = "Scan of " + disk.id + " finished.\nPass 1: folders checked.\nPass 2: files checked.\n";
    disk.scanReport += disk.scanFindsErrors ? "3 errors found:\n"
                                              "Lost chain of 12 clusters at sector 81920.\n"
                                              "Cross-linked file in folder structure at sector 90112.\n"
                                              "Free space count was wrong, 4 MB."
                                            : "No errors found.";
}

} // namespace tessel::sim
