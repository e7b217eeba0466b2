/*
 * Renders the state page of prepared boxes and checks it from two sides. Values are read with
 * ValueOf, which searches as the console does, so a key hidden by an earlier one with the same
 * ending is found out. The raw text is checked for the form of its lines, for padding and for the
 * HTML marker. Apart from the MAC address test, the boxes start from SampleBox at the fixed
 * SampleNow, so a change to that sample has to be followed here.
 */
#include "sim/state_page.h"

#include "sim_test_support.h"
#include "tests/support/ftp_account_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <sstream>

namespace tessel::sim {
namespace {

using ftp_account_list::Account;
using test::SampleBox;
using test::SampleNow;
using test::ValueOf;

const std::string Shares = "<option value=\"PUBLIC\">PUBLIC</option>"
                           "<option value=\"Fotos M\xC3\xBCller\">Fotos M\xC3\xBCller</option>";
// Built from Shares, so it must stay below it: the two are initialised in the order they stand.
// The folder list has the shares first, then the folder that is not shared.
const std::string Folders = Shares + "<option value=\"music\">music</option>";

struct KeyCase {
    const char* key;
    std::string value;
};

// Every key the console and the login window read, as the console's extraction finds it; a key
// shadowed by an earlier key that ends the same way would show up here with the wrong value.
TEST(StatePage, EveryKeyTheConsoleReadsHasItsValue) {
    const std::string page = RenderStatePage(SampleBox(), SampleNow(), true);
    const KeyCase cases[] = {
        {"ip_type", "DHCP CLIENT"},
        {"ip", "10.0.0.5"},
        {"submask", "255.255.255.0"},
        {"gateway", "10.0.0.1"},
        {"pdns", "10.0.0.1"},
        {"sdns", "0.0.0.0"},
        {"ip_addr", "10.0.0.5"},
        {"mac_addr", "00:11:0A:00:00:05"},
        {"host_name", "NAS1"},
        {"group_name", "HOME"},
        {"sntp_time", "2024/01/15 10:20:30"},
        {"sntp_day0", "2024"},
        {"sntp_day1", "01"},
        {"sntp_day2", "15"},
        {"sntp_time0", "10"},
        {"sntp_time1", "20"},
        {"sntp_time2", "30"},
        {"sntp_auto", "checked"},
        {"sntp_timeserver", "0"},
        {"sntp_server", "pool.ntp.org"},
        {"sntp_zone", "0"},
        {"dhcps_option", ""},
        {"firm_ver", "2.1.7"},
        {"disk_id", "TESSEL-HDD-500G"},
        {"free_size", " 102345 MB "},
        {"total_size", "476940 MB"},
        {"default_lang", "0"},
        {"lang_list", "English#Deutsch#Francais"},
        {"share_list", Folders},
        {"allow_share", Shares},
        // The disk page keeps what stands before the inner quote and semicolon.
        {"disk_idle_value", "15\";"},
        {"disk_fix_enable", "DISABLE"},
        {"disk_scan", ""},
        {"ftps_status", "ENABLE"},
        {"ftps_port", "21"},
        {"ftp_anon_stu", ""},
        {"ftp_a_att", "checked"},
        {"ftps_dir_list", Folders},
        {"ftps_home_def", "PUBLIC"},
        {"ftp_ac_list", ""},
        {"ftps_account", ""},
        {"ftps_account_passwd", ""},
        {"ftps_att", ""},
        {"ftps_share_list", ""},
    };
    for (const auto& [key, value] : cases)
        EXPECT_EQ(ValueOf(page, key), value) << key;
}

TEST(StatePage, EveryValueLineHasTheExactFormatAndEachKeyAppearsOnce) {
    const std::string page = RenderStatePage(SampleBox(), SampleNow(), true);
    // getline takes off the line feed but leaves the carriage return, so the pattern has to ask
    // for it.
    const std::regex valueLine(R"(^([a-z_0-9]+)=".*";\r$)");
    std::istringstream lines(page);
    std::set<std::string> keys;
    size_t valueLines = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("=\"") == std::string::npos)
            continue;
        std::smatch match;
        ASSERT_TRUE(std::regex_match(line, match, valueLine)) << line;
        EXPECT_TRUE(keys.insert(match[1]).second) << "twice: " << match[1];
        ++valueLines;
    }
    // Keeps the test from passing on a page with too few values; the table in the test above has
    // 44 keys.
    EXPECT_GE(valueLines, 44u);
    EXPECT_EQ(page.rfind("<HTML><HEAD>", 0), 0u);
}

// Padding adds whole lines of distinct keys after the box's own, and changes nothing else.
TEST(StatePage, PaddingAddsDistinctKeysAfterTheBoxs) {
    const std::string plain = RenderStatePage(SampleBox(), SampleNow(), true);
    const std::string bodyEnd = "</BODY>";
    // With lines of 32 bytes, 31 gives no line, 32 gives one, and 100 gives three, or 96 bytes:
    // what does not fill a line is dropped.
    for (const size_t padding : {size_t{0}, size_t{31}, size_t{32}, size_t{100}, size_t{64} * 1024}) {
        const std::string page = RenderStatePage(SampleBox(), SampleNow(), true, padding);
        const size_t lines = padding / PaddingLineBytes;
        // Asserted, since with a shorter page the substr calls below could start past its end and
        // throw.
        ASSERT_EQ(page.size(), plain.size() + lines * PaddingLineBytes) << padding;
        const size_t paddingStart = plain.find(bodyEnd);
        EXPECT_EQ(page.substr(0, paddingStart), plain.substr(0, paddingStart)) << padding;
        EXPECT_EQ(page.substr(paddingStart + lines * PaddingLineBytes), plain.substr(paddingStart))
            << padding;
        std::set<std::string> keys;
        std::istringstream padded(page.substr(paddingStart, lines * PaddingLineBytes));
        for (std::string line; std::getline(padded, line);) {
            EXPECT_TRUE(std::regex_match(line, std::regex("pad[0-9]{8}=\"x+\";\r"))) << line;
            keys.insert(line.substr(0, line.find('=')));
        }
        EXPECT_EQ(keys.size(), lines) << padding;
    }
}

TEST(StatePage, WithoutTheMarkerNoHtmlTagInAnyCaseRemains) {
    std::string page = RenderStatePage(SampleBox(), SampleNow(), false);
    // Upper case lets one search find the tag in any case, and is why the key below is IP_TYPE.
    // toupper needs an unsigned char: the UTF-8 bytes of the share name may be negative as plain
    // char.
    std::transform(page.begin(), page.end(), page.begin(), [](unsigned char c) { return std::toupper(c); });
    EXPECT_EQ(page.find("<HTML>"), std::string::npos);
    EXPECT_NE(page.find("IP_TYPE=\"DHCP CLIENT\";\r\n"), std::string::npos);
}

TEST(StatePage, TheSelectedFtpAccountAndTheAccountListUseTheConsolesLayout) {
    BoxState box = SampleBox();
    // The two flags are read-only and enabled: bob's true, false shows as Read only and Disable,
    // the second account's false, true as Read/Write and Enable.
    box.ftp.accounts = {{7, "bob", "pw123", true, false, {"PUBLIC", "music"}},
                        {9, "twelve_chars", "", false, true, {}}};
    // The account's own number, not its place in the list.
    box.ftp.selectedAccount = 7;
    const std::string page = RenderStatePage(box, SampleNow(), true);

    EXPECT_EQ(ValueOf(page, "ftp_ac_list"), Account("7", "bob", "pw123", "Read only", "Disable") +
                                                Account("9", "twelve_chars", "", "Read/Write", "Enable"));
    EXPECT_EQ(ValueOf(page, "ftps_account"), "bob");
    EXPECT_EQ(ValueOf(page, "ftps_account_passwd"), "pw123");
    EXPECT_EQ(ValueOf(page, "ftps_att"), "checked");
    // An account's folders have a space after the name in the text, unlike the entries in Shares
    // and Folders.
    EXPECT_EQ(ValueOf(page, "ftps_share_list"),
              "<option value=\"PUBLIC\">PUBLIC </option><option value=\"music\">music </option>");
    // share_list is a suffix of ftps_share_list; it must still find the folders of the disk.
    EXPECT_EQ(ValueOf(page, "share_list"), Folders);
}

TEST(StatePage, BoxesAtDifferentAddressesHaveDifferentMacAddresses) {
    const BoxSetup setup{"NAS", "WORKGROUP", "1.0.0", "admin", "", {"PUBLIC"}, {"PUBLIC"}};
    EXPECT_NE(FactoryState(setup, "10.0.0.5").macAddress, FactoryState(setup, "10.0.1.5").macAddress);
    EXPECT_NE(FactoryState(setup, "10.0.0.5").macAddress, FactoryState(setup, "11.0.0.5").macAddress);
}

} // namespace
} // namespace tessel::sim
