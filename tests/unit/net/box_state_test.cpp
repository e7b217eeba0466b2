#include "net/box_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace tessel {
namespace {

// Each value the box state holds, by the name of the key the box writes it under, with a value
// for it that no other key has.
struct TextField {
    const char* key;
    const char* sample;
    std::string BoxState::*field;
};
const TextField TextFields[] = {
    {"host_name", "NAS-ONE", &BoxState::hostName},
    {"group_name", "WORKGROUP", &BoxState::groupName},
    {"sntp_time", "2026/12/31 07:30:21", &BoxState::currentTime},
    {"sntp_day0", "2026", &BoxState::year},
    {"sntp_day1", "12", &BoxState::month},
    {"sntp_day2", "31", &BoxState::day},
    {"sntp_time0", "07", &BoxState::hour},
    {"sntp_time1", "30", &BoxState::minute},
    {"sntp_time2", "21", &BoxState::second},
    {"sntp_timeserver", "0", &BoxState::timeServerMode},
    {"sntp_server", "time.example", &BoxState::timeServer},
    {"sntp_zone", "+9", &BoxState::timeZone},
    {"ip_addr", "10.0.0.9", &BoxState::ipAddress},
    {"mac_addr", "00:11:22:33:44:55", &BoxState::macAddress},
    {"firm_ver", "1.05", &BoxState::firmwareVersion},
    {"disk_id", "WD-1", &BoxState::diskId},
    {"free_size", "1024", &BoxState::freeSize},
    {"total_size", "2048", &BoxState::totalSize},
    {"default_lang", "3", &BoxState::defaultLanguage},
    {"lang_list", "English#Deutsch", &BoxState::languageList},
    {"ip_type", "DHCP CLIENT", &BoxState::addressType},
    {"ip", "10.0.0.8", &BoxState::address},
    {"submask", "255.255.255.0", &BoxState::subnetMask},
    {"gateway", "10.0.0.1", &BoxState::gateway},
    {"pdns", "10.0.0.2", &BoxState::primaryDns},
    {"sdns", "10.0.0.3", &BoxState::secondaryDns},
    {"share_list", "<option value=\"PUBLIC\">PUBLIC</option>", &BoxState::folders},
    {"allow_share", "<option value=\"USB\">USB</option>", &BoxState::allowedShares},
    {"disk_idle_value", "30\";", &BoxState::diskSleep},
    {"disk_fix_enable", "DISABLE", &BoxState::diskScanErrors},
    {"disk_scan", "line 1\nline 2", &BoxState::diskScanResult},
    {"ftps_status", "ENABLE", &BoxState::ftpStatus},
    {"ftps_port", "21", &BoxState::ftpPort},
    {"ftps_dir_list", "<option value=\"FTP\">FTP</option>", &BoxState::ftpFolders},
    {"ftps_home_def", "FTP", &BoxState::ftpAnonymousHome},
    {"ftp_ac_list", "<option value=\"1\">bob&nbsp;pw</option>", &BoxState::ftpAccountList},
    {"ftps_account", "bob", &BoxState::ftpAccount},
    {"ftps_account_passwd", "pw", &BoxState::ftpAccountPassword},
    {"ftps_share_list", "<option value=\"Home\">Home</option>", &BoxState::ftpAccountFolders},
};

// The box's on/off marks, each a flag that is set by exactly "checked".
struct FlagField {
    const char* key;
    bool BoxState::*field;
};
const FlagField FlagFields[] = {
    {"sntp_auto", &BoxState::sntpEnabled},       {"dhcps_option", &BoxState::dhcpServerEnabled},
    {"ftp_anon_stu", &BoxState::ftpAnonymous},   {"ftp_a_att", &BoxState::ftpAnonymousReadOnly},
    {"ftps_att", &BoxState::ftpAccountReadOnly},
};

std::string Line(std::string_view key, std::string_view value) {
    return std::string(key) + "=\"" + std::string(value) + "\";\r\n";
}

// What the state holds, by key name: the values it holds and the flags it has set; every other
// value empty, every other flag unset.
struct Expected {
    std::map<std::string, std::string> values;
    std::vector<std::string> flags;
};

void ExpectState(const BoxState& state, const Expected& expected, const std::string& page) {
    for (const TextField& text : TextFields) {
        const auto value = expected.values.find(text.key);
        EXPECT_EQ(state.*text.field, value == expected.values.end() ? "" : value->second)
            << text.key << " of " << page;
    }
    for (const FlagField& flag : FlagFields) {
        const bool set =
            std::find(expected.flags.begin(), expected.flags.end(), flag.key) != expected.flags.end();
        EXPECT_EQ(state.*flag.field, set) << flag.key << " of " << page;
    }
}

// A page of every key, and each key on a page of its own: each field is read from its own key and
// from no other.
TEST(ParseBoxState, ReadsEachFieldFromItsOwnKey) {
    std::string page = "<HTML>\r\n";
    Expected every;
    for (const TextField& text : TextFields) {
        page += Line(text.key, text.sample);
        every.values[text.key] = text.sample;
        const std::string alone = "<HTML>\r\n" + Line(text.key, text.sample);
        ExpectState(ParseBoxState(alone), {{{text.key, text.sample}}, {}}, alone);
    }
    for (const FlagField& flag : FlagFields) {
        page += Line(flag.key, CheckedValue);
        every.flags.push_back(flag.key);
        const std::string alone = "<HTML>\r\n" + Line(flag.key, CheckedValue);
        ExpectState(ParseBoxState(alone), {{}, {flag.key}}, alone);
    }
    page += "</HTML>\r\n";
    ExpectState(ParseBoxState(page), every, page);
}

TEST(ParseBoxState, ReadsWhatThePageHolds) {
    const struct {
        const char* name;
        std::string page;
        Expected expected;
    } cases[] = {
        {"empty page", "", {}},
        {"no key the windows read", "<HTML>\r\nother=\"x\";\r\nhost=\"y\";\r\n</HTML>\r\n", {}},
        {"some keys missing",
         "<HTML>\r\nhost_name=\"NAS\";\r\nftps_att=\"checked\";\r\n</HTML>\r\n",
         {{{"host_name", "NAS"}}, {"ftps_att"}}},
        {"an error page",
         "<HTML><HEAD><TITLE>401 Unauthorized</TITLE></HEAD><BODY>401 Unauthorized</BODY></HTML>\r\n",
         {}},
        {"a longer name ending in the same letters stands first",
         "gateway_ip=\"10.0.0.1\";\r\nip=\"10.0.0.7\";\r\nmy_host_name=\"X\";\r\nxftp_anon_stu=\"checked\";"
         "\r\n",
         {{{"ip", "10.0.0.7"}}, {}}},
        {"a name that is the start of another",
         "sntp_time0=\"07\";\r\nsntp_time=\"07:30\";\r\nip_addr=\"10.0.0.9\";\r\nip=\"10.0.0.7\";\r\n",
         {{{"sntp_time0", "07"}, {"sntp_time", "07:30"}, {"ip_addr", "10.0.0.9"}, {"ip", "10.0.0.7"}}, {}}},
        {"the first of two lines of a key",
         "host_name=\"A\";\r\nhost_name=\"B\";\r\n",
         {{{"host_name", "A"}}, {}}},
        {"quotes, \"; and bytes above 127 inside",
         "host_name=\"a\"b\";c \xe5\x86\x99\xff\";\r\nallow_share=\"<option value=\"x\">\";\r\n",
         {{{"host_name", "a\"b\";c \xe5\x86\x99\xff"}, {"allow_share", "<option value=\"x\">"}}, {}}},
        {"a NUL byte, a tab and a lone CR inside",
         std::string("host_name=\"a\0b\tc\rd\";\r\n", 22),
         {{{"host_name", std::string("a\0b\tc\rd", 7)}}, {}}},
        {"lines ended by a lone LF",
         "host_name=\"NAS\";\nsntp_auto=\"checked\";\n",
         {{{"host_name", "NAS"}}, {"sntp_auto"}}},
        {"a value left unclosed runs on to the next closing",
         "host_name=\"NAS\r\nip=\"10.0.0.7\";\r\n",
         {{{"host_name", "NAS\r\nip=\"10.0.0.7"}, {"ip", "10.0.0.7"}}, {}}},
        {"the last line without a line end", "host_name=\"NAS\";", {{{"host_name", "NAS"}}, {}}},
        {"no closing at all", "host_name=\"NAS\"\r\nip=\"1\"\r\n", {}},
        {"a mark other than exactly checked",
         "sntp_auto=\"Checked\";\r\ndhcps_option=\"checked "
         "\";\r\nftp_anon_stu=\"\";\r\nftp_a_att=\"checked\";\r\n",
         {{}, {"ftp_a_att"}}},
    };
    for (const auto& [name, page, expected] : cases) {
        SCOPED_TRACE(name);
        ExpectState(ParseBoxState(page), expected, page);
    }
}

} // namespace
} // namespace tessel
