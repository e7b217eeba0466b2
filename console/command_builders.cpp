/*
 * Turns the console's settings into DeviceCommands, each holding the query for one of the box's
 * CGI programs. Nothing is sent here: a builder joins a fixed path with encoded values and hands
 * the result to its caller. The builders share no state, and those that change the admin password
 * or the address also record that change beside the query.
 */
#include "console/command_builders.h"

#include "console/status_rules.h"
#include "net/url_encode.h"

namespace tessel {
namespace {

// The first entry of the time zone list stands for twelve hours west of Greenwich.
constexpr int ZoneOfFirstEntry = -12;

// The value is added as it stands, so it must be encoded already. The leading & needs a query that
// has been started: lang and 3 give &lang=3.
std::string Parameter(const char* name, const std::string& encodedValue) {
    return std::string("&") + name + "=" + encodedValue;
}

// One try is the default; a command that may be repeated passes RepeatedCommandTries.
DeviceCommand Command(std::string pathAndQuery, std::string page, int tries = 1) {
    DeviceCommand command;
    command.pathAndQuery = std::move(pathAndQuery);
    command.page = std::move(page);
    command.tries = tries;
    return command;
}

// Typed values go out escaped only where they would otherwise change the query's shape.
std::string Typed(const char* name, const std::string& value) {
    return Parameter(name, EncodeQueryValue(value));
}

} // namespace

DeviceCommand IdentityCommand(const std::string& hostName, const std::string& groupName) {
    return Command("/nas.cgi?redirect=id.htm&failure=fail.htm&type=cifs_config_apply&enable=1" +
                       Typed("hostname", hostName) + Typed("group_name", groupName),
                   "id.htm");
}

DeviceCommand AdminPasswordCommand(const std::string& password, const std::string& verification) {
    DeviceCommand command = Command("/man.cgi?redirect=sys_auth.htm&failure=fail.htm&type=auth_apply" +
                                        Parameter("TF_password", UrlEncode(password)) +
                                        Parameter("TF_passwordl", UrlEncode(verification)),
                                    PasswordCommandPage);
    // The query holds the password escaped; this copy stays as it was typed.
    command.newAdminPassword = password;
    return command;
}

// The empty sntp_time ends at the & of day0. Both servers are sent whichever is chosen, and
// R_sntp_server tells which one counts: 0 for the listed, 1 for the typed. Zone entry 0 goes out
// as -12, entry 20 as 8.
DeviceCommand DateTimeCommand(const DateTimeSettings& settings) {
    return Command("/man.cgi?redirect=sys_sntp.htm&failure=fail.htm&type=sntp_apply&sntp_time=" +
                       Typed("day0", settings.year) + Typed("day1", settings.month) +
                       Typed("day2", settings.day) + Typed("time0", settings.hour) +
                       Typed("time1", settings.minute) + Typed("time2", settings.second) +
                       Parameter("R_sntp", settings.sntpEnabled ? "ENABLE" : "DISABLE") +
                       Parameter("R_sntp_server", settings.listedServerChosen ? "0" : "1") +
                       Typed("Sntp_ip", settings.listedServer) +
                       Typed("sntp_input", TrimBlanks(settings.typedServer)) +
                       Parameter("sntp_timezone", std::to_string(settings.zoneEntry + ZoneOfFirstEntry)),
                   "sys_sntp.htm");
}

// The pool and lease parameters go along with DISABLE too.
DeviceCommand DhcpServerCommand(bool enabled) {
    // The pool and the lease are not offered to the user; the box always gets these.
    return Command(
        "/dhcps.cgi?redirect=status.htm&failure=fail.htm&type=dhcps_apply" +
            Parameter("R_dhcps", enabled ? "ENABLE" : "DISABLE") +
            "&TF_wins=&TF_ippoolmin=2&TF_ippoolmax=254&TF_lease_day=1&TF_lease_hr=0&TF_lease_min=0",
        "status.htm", RepeatedCommandTries);
}

// The list position is itself the value: entry 3 gives lang=3.
DeviceCommand LanguageCommand(int languageEntry) {
    return Command("/nas.cgi?redirect=status.htm&failure=fail.htm&type=nas_lang_apply" +
                       Parameter("lang", std::to_string(languageEntry)),
                   "status.htm", RepeatedCommandTries);
}

DeviceCommand AutomaticAddressCommand() {
    DeviceCommand command = Command(
        "/dhcpc.cgi?redirect=if_cfg.htm&failure=fail.htm&type=dhcpc_apply&ifname=", AddressCommandPage,
        RepeatedCommandTries);
    // True marks an address obtained by DHCP; it is not known yet, so the address stays empty.
    command.addressChange = AddressChange{true, {}};
    return command;
}

DeviceCommand StaticAddressCommand(const StaticAddress& settings) {
    DeviceCommand command = Command(
        "/if.cgi?redirect=if_cfg.htm&failure=fail.htm&type=wan_fixip_apply" + Typed("ip", settings.address) +
            Typed("submask", settings.subnetMask) + Typed("gateway", settings.gateway) +
            Typed("pdns", settings.primaryDns) + Typed("sdns", settings.secondaryDns),
        AddressCommandPage, RepeatedCommandTries);
    // The address is kept unescaped here, beside the escaped one in the query.
    command.addressChange = AddressChange{false, settings.address};
    return command;
}

DeviceCommand RebootCommand() {
    return Command("/man.cgi?redirect=reboot.htm&failure=fail.htm&type=reboot", MaintenanceCommandPage);
}

// Differs from the reboot command only in its type; both redirect to reboot.htm.
DeviceCommand FactoryDefaultsCommand() {
    return Command("/man.cgi?redirect=reboot.htm&failure=fail.htm&type=default_setting",
                   MaintenanceCommandPage);
}

} // namespace tessel
