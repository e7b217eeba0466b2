#include "cli/state_listing.h"

#include <gtest/gtest.h>

namespace tessel::cli {
namespace {

// The quotes inside ftp_ac_list do not end its value; that takes a quote and semicolon at the end
// of a line. Its two options put different numbers of &nbsp; between name and password, three for
// bob and one for eve.
constexpr const char* Page =
    "<HTML><BODY>\r\n"
    "host_name=\"NAS-ONE\";\r\n"
    "ip_type=\"DHCP CLIENT\";\r\n"
    "ftps_account_passwd=\"s3cret\";\r\n"
    "ftp_ac_list=\"<option value=\"1\">bob&nbsp;&nbsp;&nbsp;pw12&nbsp;&nbsp;Read "
    "only&nbsp;Enable&nbsp;</option>"
    "<option value=\"2\">eve&nbsp;x&nbsp;&nbsp;Read/Write&nbsp;Disable&nbsp;</option>\";\r\n"
    "</BODY></HTML>\r\n";

TEST(StateListing, ListsEveryKeyInPageOrder) {
    // The value="1" inside ftp_ac_list looks like an entry but must not be listed as a key.
    EXPECT_EQ(StateKeys(Page),
              (std::vector<std::string_view>{"host_name", "ip_type", "ftps_account_passwd", "ftp_ac_list"}));
}

TEST(StateListing, MasksWhatTheWindowsShowAsAsterisks) {
    // The last argument says whether passwords are shown. A mask is as long as what it hides:
    // s3cret gives six asterisks, pw12 four and x one, and the text around a password in the list
    // stays as it was.
    const StateEntries masked =
        ReadStateEntries(Page, {"host_name", "ftps_account_passwd", "ftp_ac_list"}, false);
    ASSERT_EQ(masked.fields.size(), 3u);
    EXPECT_EQ(masked.fields[0].second, "NAS-ONE");
    EXPECT_EQ(masked.fields[1].second, "******");
    EXPECT_EQ(masked.fields[2].second,
              "<option value=\"1\">bob&nbsp;&nbsp;&nbsp;****&nbsp;&nbsp;Read only&nbsp;Enable&nbsp;</option>"
              "<option value=\"2\">eve&nbsp;*&nbsp;&nbsp;Read/Write&nbsp;Disable&nbsp;</option>");

    const StateEntries shown = ReadStateEntries(Page, {"ftps_account_passwd"}, true);
    EXPECT_EQ(shown.fields[0].second, "s3cret");
}

// A value the box leaves without its closing "; runs on to the next line that has one: the password
// it runs over stays masked, and asked for it shows as it is.
TEST(StateListing, AValueLeftUnclosedNeverCarriesAPasswordOut) {
    const std::pair<const char*, const char*> secrets[] = {
        {"ftps_account_passwd=\"s3cret\";\r\n", "s3cret"},
        {"ftp_ac_list=\"<option value=\"1\">bob&nbsp;pw12&nbsp;&nbsp;Read "
         "only&nbsp;Enable&nbsp;</option>\";\r\n",
         "pw12"}};
    // Three ways to stay open: no closing quote at all, the same on a second line after a closed
    // one, and a "; followed by more text before the line ends.
    const std::pair<const char*, const char*> unclosedLines[] = {{"host_name=\"NAS\r\n", "host_name"},
                                                                 {"host_name=\"NAS\";\r\nip=\"1.2\r\n", "ip"},
                                                                 {"host_name=\"NAS\"; x\r\n", "host_name"}};
    for (const auto& [secretLine, password] : secrets) {
        for (const auto& [lines, unclosed] : unclosedLines) {
            // The secret comes directly after the open line, so the open value has to run over it.
            // An empty key list below asks for every key.
            const std::string page = std::string("<HTML>\r\n") + lines + secretLine;
            const StateEntries masked = ReadStateEntries(page, {}, false);
            for (const auto& [key, value] : masked.fields)
                EXPECT_EQ(value.find(password), std::string::npos) << key << " of " << page;
            const StateEntries shown = ReadStateEntries(page, {unclosed}, true);
            // This shows that the value really reaches the password; without it the masked check
            // could pass just because the value stopped early.
            EXPECT_NE(shown.fields[0].second.find(password), std::string::npos) << page;
        }
    }
}

// Every key that starts a line is listed, in page order, each with the value of its name's first
// key: a name given twice shows the first value twice.
TEST(StateListing, ListsEveryKeyWithTheValueOfItsName) {
    using Fields = std::vector<std::pair<std::string_view, std::string_view>>;
    const struct {
        std::string page;
        Fields fields;
    } cases[] = {
        {Page,
         {{"host_name", "NAS-ONE"},
          {"ip_type", "DHCP CLIENT"},
          {"ftps_account_passwd", "s3cret"},
          {"ftp_ac_list",
           "<option value=\"1\">bob&nbsp;&nbsp;&nbsp;pw12&nbsp;&nbsp;Read only&nbsp;Enable&nbsp;</option>"
           "<option value=\"2\">eve&nbsp;x&nbsp;&nbsp;Read/Write&nbsp;Disable&nbsp;</option>"}}},
        {"a=\"1\";\r\na=\"2\";\r\nb=\"3\";\nc=\"4\";", {{"a", "1"}, {"a", "1"}, {"b", "3"}, {"c", "4"}}},
        {"x y=\"1\";\r\ny=\"2\";\r\n z=\"3\";\r\n", {{"y", "1"}}},
        {"s=\"x t=\"y\";\r\nt=\"z\";\r\n", {{"s", "x t=\"y"}, {"t", "y"}}},
        {"a=\"1\";\rb=\"2\";\r\n=\"3\";\nfirst=\"no end\r\nfirst=\"again\";\r\n",
         {{"a", "1\";\rb=\"2"}, {"first", "no end\r\nfirst=\"again"}, {"first", "no end\r\nfirst=\"again"}}},
        {"", {}},
    };
    for (const auto& [page, fields] : cases) {
        EXPECT_EQ(ReadStateEntries(page, {}, true).fields, fields) << page;
        std::vector<std::string_view> names;
        for (const auto& field : fields)
            names.push_back(field.first);
        EXPECT_EQ(StateKeys(page), names) << page;
    }
}

TEST(StateListing, AMissingKeyGivesAnEmptyValue) {
    const StateEntries entries = ReadStateEntries(Page, {"no_such_key"}, false);
    // A missing key still gets its field, so the result has one for the key asked.
    ASSERT_EQ(entries.fields.size(), 1u);
    EXPECT_EQ(entries.fields[0], (std::pair<std::string_view, std::string_view>{"no_such_key", ""}));
}

TEST(StateListing, TakesOnlyKeysOfThePageForm) {
    // Only the form counts, not whether a page has the key: no_such_key passes, while an empty
    // name, an equals sign, a quote or a space is refused.
    for (const auto& [key, name] : std::vector<std::pair<std::string, bool>>{{"host_name", true},
                                                                             {"dhcps_pool_min", true},
                                                                             {"sntp_time0", true},
                                                                             {"no_such_key", true},
                                                                             {"", false},
                                                                             {"host_name=", false},
                                                                             {"ip\"", false},
                                                                             {"two words", false}})
        EXPECT_EQ(IsStateKeyName(key), name) << key;
}

TEST(StateListing, NamesTheAskedKeysThePageLacks) {
    // Keys match whole, so ip is missing although the page has ip_type. The answer keeps the order
    // of the request.
    EXPECT_EQ(MissingKeys(Page, {"host_name", "disk_scan", "ftps_account_passwd", "ip"}),
              (std::vector<std::string>{"disk_scan", "ip"}));
    // An empty list asks for nothing here, unlike in ReadStateEntries, where it stands for every
    // key.
    EXPECT_TRUE(MissingKeys(Page, {}).empty());
}

} // namespace
} // namespace tessel::cli
