/*
 * Holds the exact text of the commands the builders make, since parameter order, escaping and
 * fixed fields all go to the box as written. One table compares path with query, page and number
 * of tries; a second test covers the password or address change that a command carries for its
 * sender, and a third joins a command to a box address. The helpers supply two contrasting sets of
 * date and time settings.
 */
#include "console/command_builders.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

// The last number is the entry in the zone list, and the zone sent is that entry less 12: 20 gives
// 8, 0 gives -12, and -1 for no selection gives -13.
DateTimeSettings ListedServerAtUtcPlus8() {
    return {"2024", "05", "06", "07", "08", "09", true, true, "pool.ntp.org", "", 20};
}

// Both flags are false, which gives R_sntp=DISABLE and R_sntp_server=1, against ENABLE and 0 for
// the settings above. The typed name goes out as sntp_input, while the listed server still goes
// out as Sntp_ip.
DateTimeSettings TypedServer(std::string typed, int zoneEntry) {
    return {"1999",           "12",     "31", "23", "59", "58", false, false, "time.google.com",
            std::move(typed), zoneEntry};
}

// The parts of a command that every row states. The optional changes it may carry are checked in a
// test of their own below.
struct ExpectedCommand {
    std::string pathAndQuery;
    std::string page;
    int tries;
};

TEST(CommandBuilders, BuildTheBoxesCommands) {
    // Escaping differs by command and must not be unified: the host and group names turn a space
    // into %20, while the administrator password turns it into + and a dot into %2E. Blanks around
    // a typed time server are dropped, but a static address field keeps its trailing blank as %20.
    // In each case an & or = typed into a name, server or address is escaped, so it cannot start
    // another parameter.
    const struct {
        const char* name;
        DeviceCommand command;
        ExpectedCommand expected;
    } cases[] = {
        {"host and group",
         IdentityCommand("NAS-1", "WORK_GROUP"),
         {"/nas.cgi?redirect=id.htm&failure=fail.htm&type=cifs_config_apply&enable=1&hostname=NAS-1"
          "&group_name=WORK_GROUP",
          "id.htm", 1}},
        {"host and group that would add parameters",
         IdentityCommand("a&enable=0", "b#c d"),
         {"/nas.cgi?redirect=id.htm&failure=fail.htm&type=cifs_config_apply&enable=1"
          "&hostname=a%26enable%3D0&group_name=b%23c%20d",
          "id.htm", 1}},
        {"administrator password",
         AdminPasswordCommand("new pass.1", "new pass.1"),
         {"/man.cgi?redirect=sys_auth.htm&failure=fail.htm&type=auth_apply&TF_password=new+pass%2E1"
          "&TF_passwordl=new+pass%2E1",
          "sys_auth.htm", 1}},
        {"date and time from the list",
         DateTimeCommand(ListedServerAtUtcPlus8()),
         {"/man.cgi?redirect=sys_sntp.htm&failure=fail.htm&type=sntp_apply&sntp_time=&day0=2024&day1=05"
          "&day2=06&time0=07&time1=08&time2=09&R_sntp=ENABLE&R_sntp_server=0&Sntp_ip=pool.ntp.org"
          "&sntp_input=&sntp_timezone=8",
          "sys_sntp.htm", 1}},
        {"date and time, typed server, first zone",
         DateTimeCommand(TypedServer("ntp.example.net", 0)),
         {"/man.cgi?redirect=sys_sntp.htm&failure=fail.htm&type=sntp_apply&sntp_time=&day0=1999&day1=12"
          "&day2=31&time0=23&time1=59&time2=58&R_sntp=DISABLE&R_sntp_server=1&Sntp_ip=time.google.com"
          "&sntp_input=ntp.example.net&sntp_timezone=-12",
          "sys_sntp.htm", 1}},
        {"date and time, typed server with blanks around it",
         DateTimeCommand(TypedServer(" \tntp.example.net  ", 0)),
         {"/man.cgi?redirect=sys_sntp.htm&failure=fail.htm&type=sntp_apply&sntp_time=&day0=1999&day1=12"
          "&day2=31&time0=23&time1=59&time2=58&R_sntp=DISABLE&R_sntp_server=1&Sntp_ip=time.google.com"
          "&sntp_input=ntp.example.net&sntp_timezone=-12",
          "sys_sntp.htm", 1}},
        {"date and time, no zone selected, server with a query inside",
         DateTimeCommand(TypedServer("x&sntp_timezone=1", -1)),
         {"/man.cgi?redirect=sys_sntp.htm&failure=fail.htm&type=sntp_apply&sntp_time=&day0=1999&day1=12"
          "&day2=31&time0=23&time1=59&time2=58&R_sntp=DISABLE&R_sntp_server=1&Sntp_ip=time.google.com"
          "&sntp_input=x%26sntp_timezone%3D1&sntp_timezone=-13",
          "sys_sntp.htm", 1}},
        {"DHCP server on",
         DhcpServerCommand(true),
         {"/dhcps.cgi?redirect=status.htm&failure=fail.htm&type=dhcps_apply&R_dhcps=ENABLE&TF_wins="
          "&TF_ippoolmin=2&TF_ippoolmax=254&TF_lease_day=1&TF_lease_hr=0&TF_lease_min=0",
          "status.htm", 15}},
        {"DHCP server off",
         DhcpServerCommand(false),
         {"/dhcps.cgi?redirect=status.htm&failure=fail.htm&type=dhcps_apply&R_dhcps=DISABLE&TF_wins="
          "&TF_ippoolmin=2&TF_ippoolmax=254&TF_lease_day=1&TF_lease_hr=0&TF_lease_min=0",
          "status.htm", 15}},
        {"language",
         LanguageCommand(2),
         {"/nas.cgi?redirect=status.htm&failure=fail.htm&type=nas_lang_apply&lang=2", "status.htm", 15}},
        {"no language selected",
         LanguageCommand(-1),
         {"/nas.cgi?redirect=status.htm&failure=fail.htm&type=nas_lang_apply&lang=-1", "status.htm", 15}},
        {"automatic address",
         AutomaticAddressCommand(),
         {"/dhcpc.cgi?redirect=if_cfg.htm&failure=fail.htm&type=dhcpc_apply&ifname=", "if_cgi.htm", 15}},
        {"static address",
         StaticAddressCommand({"192.168.77.50", "255.255.255.0", "192.168.77.1", "8.8.8.8", ""}),
         {"/if.cgi?redirect=if_cfg.htm&failure=fail.htm&type=wan_fixip_apply&ip=192.168.77.50"
          "&submask=255.255.255.0&gateway=192.168.77.1&pdns=8.8.8.8&sdns=",
          "if_cgi.htm", 15}},
        {"static address with a second address typed in",
         StaticAddressCommand({"10.0.0.9&ip=10.0.0.8", "255.0.0.0", "10.0.0.1", "", "1.1.1.1 "}),
         {"/if.cgi?redirect=if_cfg.htm&failure=fail.htm&type=wan_fixip_apply&ip=10.0.0.9%26ip%3D10.0.0.8"
          "&submask=255.0.0.0&gateway=10.0.0.1&pdns=&sdns=1.1.1.1%20",
          "if_cgi.htm", 15}},
    };
    for (const auto& [name, command, expected] : cases) {
        EXPECT_EQ(command.pathAndQuery, expected.pathAndQuery) << name;
        // For the address commands this differs from the redirect in the query: the query says
        // if_cfg.htm, the page is if_cgi.htm. The sender's tests use if_cgi.htm for an address
        // change, so aligning the two names would break that match.
        EXPECT_EQ(command.page, expected.page) << name;
        // Host and group, password, and date and time commands get one try; the DHCP server,
        // language and address commands get 15.
        EXPECT_EQ(command.tries, expected.tries) << name;
    }
}

// The sender acts on what the command carries, never on what a window shows after the send.
TEST(CommandBuilders, CommandsCarryWhatTheyChangeBeyondTheirPage) {
    EXPECT_EQ(AdminPasswordCommand("n3w", "n3w").newAdminPassword, "n3w");
    // An automatic address is not known beforehand, so the change carries an empty one. A static
    // change carries the first of its settings.
    EXPECT_EQ(AutomaticAddressCommand().addressChange, (AddressChange{true, ""}));
    EXPECT_EQ(StaticAddressCommand({"192.168.77.50", "255.255.255.0", "", "", ""}).addressChange,
              (AddressChange{false, "192.168.77.50"}));
    // No value means that the command changes nothing of the kind, which is different from a
    // change to an empty password.
    EXPECT_EQ(IdentityCommand("a", "b").newAdminPassword, std::nullopt);
    EXPECT_EQ(IdentityCommand("a", "b").addressChange, std::nullopt);
}

TEST(CommandBuilders, UrlNamesTheBoxBeingWorkedOn) {
    // The command's path already starts with a slash and is already escaped, so the address goes
    // in front of it and nothing is encoded again.
    EXPECT_EQ(CommandUrl("192.168.77.21", LanguageCommand(0)),
              "http://192.168.77.21/nas.cgi?redirect=status.htm&failure=fail.htm&type=nas_lang_apply&lang=0");
}

} // namespace
} // namespace tessel
