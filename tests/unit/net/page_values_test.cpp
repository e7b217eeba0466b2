#include "net/page_values.h"

#include <gtest/gtest.h>

#include <map>

namespace tessel {
namespace {

TEST(ExtractQuotedValue, FindsTheValueOfItsKey) {
    const std::string allowShare =
        "<option value=\"PUBLIC\">PUBLIC</option><option value=\"USB\">USB</option>";
    const struct {
        const char* name;
        std::string page;
        const char* key;
        std::string value;
    } cases[] = {
        {"value with a blank", "<HTML>\r\nip_type=\"DHCP CLIENT\";\r\n", "ip_type=\"", "DHCP CLIENT"},
        {"key at the start of the text", "ip=\"10.0.0.7\";\r\n", "ip=\"", "10.0.0.7"},
        {"longer name ending in the key stands earlier", "gateway_ip=\"10.0.0.1\";\r\nip=\"10.0.0.7\";\r\n",
         "ip=\"", "10.0.0.7"},
        {"name with a digit before the key", "wan2ip=\"1\";\r\nip=\"2\";\r\n", "ip=\"", "2"},
        {"key after a blank", "<x> ip=\"3\";\r\n", "ip=\"", "3"},
        {"only a longer name has it", "gateway_ip=\"10.0.0.1\";\r\n", "ip=\"", ""},
        {"first of two", "a=\"1\";\r\na=\"2\";\r\n", "a=\"", "1"},
        {"line ended by a lone LF", "a=\"1\";\nb=\"2\";\r\n", "a=\"", "1"},
        {"line after a lone LF", "a=\"1\";\nb=\"2\";\nc=\"3\";\n", "b=\"", "2"},
        {"last line without a line end", "a=\"1\";\r\nb=\"2\";", "b=\"", "2"},
        {"quotes and semicolons inside", "s=\"x\";y\";z\";\r\n", "s=\"", "x\";y\";z"},
        {"HTML inside the value", "allow_share=\"" + allowShare + "\";\r\nip=\"1\";\r\n", "allow_share=\"",
         allowShare},
        {"a lone CR does not end a line", "a=\"1\";\rb=\"2\";\r\n", "a=\"", "1\";\rb=\"2"},
        {"empty value", "a=\"\";\r\nb=\"2\";\r\n", "a=\"", ""},
        {"missing key", "a=\"1\";\r\n", "b=\"", ""},
        {"no end of value", "a=\"1\"\r\nb=\"2\"\r\n", "a=\"", ""},
        {"empty page", "", "a=\"", ""},
    };
    for (const auto& [name, page, key, value] : cases)
        EXPECT_EQ(ExtractQuotedValue(page, key), value) << name;
}

// Keys are always passed as a name followed by =", so anything else names no key.
TEST(ExtractQuotedValue, TakesOnlyANameFollowedByItsOpening) {
    const std::string page = "ip=\"1\";\r\n";
    EXPECT_EQ(ExtractQuotedValue(page, "ip=\""), "1");
    EXPECT_EQ(ExtractQuotedValue(page, "ip"), "");
    EXPECT_EQ(ExtractQuotedValue(page, "ip="), "");
}

// Pages whose keys stand in the ways the reader must tell apart, each with the names it gives a
// value; every other name gives none.
TEST(QuotedValues, GivesEveryNameTheValueOfItsFirstKey) {
    const struct {
        std::string page;
        std::map<std::string, std::string> values;
    } cases[] = {
        {"<HTML>\r\nip_type=\"DHCP CLIENT\";\r\nip=\"10.0.0.7\";\r\n",
         {{"ip", "10.0.0.7"}, {"ip_type", "DHCP CLIENT"}}},
        {"gateway_ip=\"10.0.0.1\";\r\nip=\"10.0.0.7\";\r\nwan2ip=\"1\";\r\n",
         {{"ip", "10.0.0.7"}, {"gateway_ip", "10.0.0.1"}, {"wan2ip", "1"}}},
        {"a=\"1\";\r\na=\"2\";\r\nb=\"3\";\nc=\"4\";", {{"a", "1"}, {"b", "3"}, {"c", "4"}}},
        {"s=\"x\";y\";z\";\r\nt=\"u=\"v\";\r\n", {{"s", "x\";y\";z"}, {"t", "u=\"v"}, {"u", "v"}}},
        {"a=\"1\";\rb=\"2\";\r\n<x> c=\"3\";\r\n", {{"a", "1\";\rb=\"2"}, {"b", "2"}, {"c", "3"}}},
        {"a=\"\";\r\nb=\";\r\nc=\"\";\";\n", {{"b", ";\r\nc=\"\";"}, {"c", "\";"}}},
        {"a=\"1\"\r\nb=\"2\"\r\n", {}},
        {"first=\"no end\r\nsecond=\"2\";\r\nfirst=\"again\";\r\n",
         {{"first", "no end\r\nsecond=\"2"}, {"second", "2"}}},
        {"=\"x\";\r\n==\"y\";\r\n\"=\"z\";\r\nk=\"=\"\";\r\n", {{"k", "=\""}}},
        {"disk_idle_value=\"30\";\";\r\ndisk_fix_enable=\"DISABLE\";\r\n",
         {{"disk_idle_value", "30\";"}, {"disk_fix_enable", "DISABLE"}}},
        {"", {}},
    };
    const std::vector<std::string> names = {
        "a", "b", "c",     "ip",     "ip_type", "gateway_ip",      "wan2ip",          "s",
        "t", "u", "first", "second", "k",       "disk_idle_value", "disk_fix_enable", "x"};
    for (const auto& [page, expected] : cases) {
        const QuotedValues values(page);
        for (const std::string& name : names) {
            const auto value = expected.find(name);
            EXPECT_EQ(values.value(name), value == expected.end() ? "" : value->second)
                << page << " / " << name;
        }
    }
}

TEST(QuotedValues, ReadsAPageOfManyKeys) {
    std::string page = "<HTML>\r\n";
    constexpr int Keys = 20000;
    for (int key = 0; key < Keys; ++key)
        page += "key" + std::to_string(key) + "=\"value " + std::to_string(key) + "\";\r\n";
    page += "key7=\"later\";\r\n";
    const QuotedValues values(page);
    for (int key = 0; key < Keys; ++key)
        ASSERT_EQ(values.value("key" + std::to_string(key)), "value " + std::to_string(key)) << key;
    EXPECT_EQ(values.value("key" + std::to_string(Keys)), "");
}

TEST(OptionListValues, WalksTheEntries) {
    const struct {
        const char* name;
        std::string list;
        std::vector<std::string> values;
    } cases[] = {
        {"entries in order",
         "<option value=\"PUBLIC\">PUBLIC</option><option value=\"USB1\">USB1</option>"
         "<option value=\"Backup\">Backup</option>",
         {"PUBLIC", "USB1", "Backup"}},
        {"empty list", "", {}},
        {"no entry", "<select></select>", {}},
        {"entry without an end ends the walk",
         "<option value=\"A\">A</option><option value=\"B>B</option>",
         {"A"}},
        {"empty entry", "<option value=\"\"></option><option value=\"C\">", {"", "C"}},
        {"UTF-8 names kept as bytes",
         "<option value=\"Fotos \xc3\x9c\">x</option><option value=\"\xe5\x86\x99\xe7\x9c\x9f\">y</option>",
         {"Fotos \xc3\x9c", "\xe5\x86\x99\xe7\x9c\x9f"}},
    };
    for (const auto& [name, list, values] : cases)
        EXPECT_EQ(OptionListValues(list), values) << name;
}

} // namespace
} // namespace tessel
