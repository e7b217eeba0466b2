/*
 * Checks how a box's state is turned into JSON, tab-separated rows and text, and how names and
 * homes are chosen from it. Most tests fill a BoxState with strings in the box's own notation,
 * build a listing from it and compare the printed result. JSON output is parsed back first, so
 * malformed output fails as well. Names with a legacy byte run through many cases, because the
 * box's bytes and the printed form differ.
 */
#include "cli/box_listings.h"
#include "tests/support/ftp_account_list.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tessel::cli {
namespace {

// The UTF-8 bytes of U+FFFD, the replacement character that the listings print for a byte that is
// not valid UTF-8.
const std::string Fffd = "\xEF\xBF\xBD";
// A name in a legacy code page, as an old box sends it.
const std::string Legacy = "Caf\xE9";

// Builds the option markup in which BoxState holds its folder lists. Names go in unescaped, so
// they must not contain quotes or angle brackets.
std::string Options(const std::vector<std::string>& values) {
    std::string list;
    for (const std::string& value : values)
        list.append("<option value=\"").append(value).append("\">").append(value).append("</option>");
    return list;
}

nlohmann::json Parsed(const std::string& text) {
    // With exceptions off, a parse error gives a discarded value, so the failure can show the
    // text. The parser also rejects invalid UTF-8, which catches a legacy byte printed raw.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    EXPECT_FALSE(json.is_discarded()) << text;
    return json;
}

TEST(MatchBoxName, FindsTheBoxsOwnBytes) {
    // The literals are split because a hex escape takes in every hex digit that follows: the 1
    // would become part of the number. Both of these names print as M, U+FFFD, 1, so that typed
    // form cannot pick one of them.
    const std::vector<std::string> names = {"music", Legacy,
                                            "M\xFC"
                                            "1",
                                            "M\xFD"
                                            "1"};
    const struct {
        std::string typed;
        std::optional<std::string> match;
    } cases[] = {
        {"music", "music"},
        {Legacy, Legacy},
        {"Caf" + Fffd, Legacy},           // as the listings print it
        {"Music", std::nullopt},          // case counts
        {"M" + Fffd + "1", std::nullopt}, // two entries read alike
        {"", std::nullopt},
    };
    for (const auto& [typed, match] : cases)
        EXPECT_EQ(MatchBoxName(names, typed), match) << typed;
}

TEST(FoldersJson, ListsEveryFolderWithItsShareAsValidJson) {
    BoxState box;
    box.folders = Options({"PUBLIC", Legacy, "music"});
    // Only the name with the legacy byte is shared, so the flag must be found for a name whose
    // printed form differs from its bytes.
    box.allowedShares = Options({Legacy});
    const nlohmann::json folders = Parsed(FoldersJson(FolderEntries(box)));
    ASSERT_EQ(folders.size(), 3U);
    EXPECT_EQ(folders[0], nlohmann::json({{"name", "PUBLIC"}, {"shared", false}}));
    EXPECT_EQ(folders[1], nlohmann::json({{"name", "Caf" + Fffd}, {"shared", true}}));
    EXPECT_EQ(folders[2]["name"], "music");
    EXPECT_EQ(Parsed(FoldersJson({})), nlohmann::json::array());
}

TEST(DiskJson, HoldsTheSleepTimeMessagesAndResultLines) {
    BoxState box;
    // Only the leading digits count: what follows the 15 is dropped.
    box.diskSleep = "15\";garbage";
    box.diskScanErrors = "ENABLE";
    box.diskScanResult = "Scan of " + Legacy + "\n\n3 errors found:\n";
    const nlohmann::json disk = Parsed(DiskJson(DiskReportOf(box)));
    EXPECT_EQ(disk["sleep_minutes"], 15);
    EXPECT_EQ(disk["scan_messages"], true);
    // The blank line in the middle stays as an empty entry, while the newline at the end adds
    // none.
    EXPECT_EQ(disk["scan_result"], nlohmann::json({"Scan of Caf" + Fffd, "", "3 errors found:"}));

    box.diskScanErrors = "DISABLE";
    // An empty sleep time reads as 0, unlike text without a number, which gives null below.
    box.diskSleep.clear();
    box.diskScanResult.clear();
    EXPECT_EQ(
        Parsed(DiskJson(DiskReportOf(box))),
        nlohmann::json(
            {{"sleep_minutes", 0}, {"scan_messages", false}, {"scan_result", nlohmann::json::array()}}));
    box.diskSleep = "never\";";
    EXPECT_EQ(Parsed(DiskJson(DiskReportOf(box)))["sleep_minutes"], nullptr) << "no number, no text either";
}

// An empty result counts as not over, just like the waiting text.
TEST(ScanIsOver, WhenTheResultNoLongerSaysPleaseWait) {
    const struct {
        std::string result;
        bool over;
    } cases[] = {
        {"Scanning HDD, please wait ...", false},
        {"", false},
        {"Scan of HDD finished.\nNo errors found.", true},
    };
    for (const auto& [result, over] : cases)
        EXPECT_EQ(ScanIsOver(result), over) << result;
}

// A home that is not among the offered folders is not used, and with no folders at all the result
// is empty even though the box names a home.
TEST(AnonymousHomeOf, IsTheBoxsHomeWhenOfferedElseTheFirstFolder) {
    const struct {
        std::vector<std::string> folders;
        std::string home;
        std::string chosen;
    } cases[] = {
        {{"PUBLIC", "music"}, "music", "music"},
        {{"PUBLIC", "music"}, "gone", "PUBLIC"},
        {{"PUBLIC", "music"}, "", "PUBLIC"},
        {{}, "music", ""},
    };
    for (const auto& [folders, home, chosen] : cases) {
        BoxState box;
        box.ftpFolders = Options(folders);
        box.ftpAnonymousHome = home;
        EXPECT_EQ(AnonymousHomeOf(box), chosen) << home;
    }
}

using ftp_account_list::Account;

TEST(FtpJson, MasksPasswordsUnlessAskedAndStaysValidJson) {
    BoxState box;
    box.ftpStatus = "ENABLE";
    box.ftpPort = "2121";
    box.ftpAnonymous = true;
    box.ftpFolders = Options({"PUBLIC", Legacy});
    box.ftpAnonymousHome = Legacy;
    box.ftpAccountList = Account("3", "bob", "p\xE9ss", "Read only", "Disable");
    FtpListing ftp = FtpListingOf(box);
    // Stops the test here if the list was not parsed, since accounts[0] would then be out of
    // bounds.
    ASSERT_EQ(ftp.accounts.size(), 1U);
    // Parsing the account list leaves an account unread, so its access and folders are filled in
    // by hand, as if it had been selected.
    ftp.accounts[0].read = true;
    ftp.accounts[0].readOnly = true;
    ftp.accounts[0].folders = {Legacy, "PUBLIC"};

    const nlohmann::json masked = Parsed(FtpJson(ftp, false));
    EXPECT_EQ(masked["server"], nlohmann::json({{"enabled", true}, {"port", 2121}}));
    EXPECT_EQ(masked["anonymous"],
              nlohmann::json({{"enabled", true}, {"read_only", false}, {"home", "Caf" + Fffd}}));
    const nlohmann::json& account = masked["accounts"][0];
    EXPECT_EQ(account["name"], "bob");
    // One star for each byte of the password: the legacy byte counts as one, which makes four.
    EXPECT_EQ(account["password"], "****");
    EXPECT_EQ(account["access"], "Read only");
    EXPECT_EQ(account["read_only"], true);
    // Reading a missing key of a const JSON object with [] is undefined, so its presence is
    // asserted first.
    ASSERT_TRUE(account.contains("enabled"));
    EXPECT_EQ(account["enabled"], false);
    EXPECT_EQ(account["folders"], nlohmann::json({"Caf" + Fffd, "PUBLIC"}));

    EXPECT_EQ(Parsed(FtpJson(ftp, true))["accounts"][0]["password"], "p" + Fffd + "ss");
    EXPECT_EQ(FtpText(ftp, false).find("p\xE9ss"), std::string::npos);
}

// Numbers are JSON numbers and every switch is "enabled"; what the box sends that is neither is
// null, never a text that a script would take for the value.
TEST(FtpJson, GivesThePortAsANumberAndEachStatusAsEnabled) {
    // The near misses matter most: "2l" ends in a letter, "-21" has a sign, "enabled" has a letter
    // too many and "Enable " a trailing space. Each gives null instead of a value close to it.
    const struct {
        std::string port;
        std::string status;
        nlohmann::json portJson;
        nlohmann::json enabled;
    } cases[] = {
        {"21", "Enable", 21, true},          {"65500", "Disable", 65500, false},   {"", "", nullptr, nullptr},
        {"2l", "enabled", nullptr, nullptr}, {"-21", "Enable ", nullptr, nullptr},
    };
    for (const auto& line : cases) {
        BoxState box;
        box.ftpPort = line.port;
        box.ftpAccountList = Account("3", "bob", "pw", "Read only", line.status);
        const nlohmann::json ftp = Parsed(FtpJson(FtpListingOf(box), false));
        const nlohmann::json& account = ftp["accounts"][0];
        EXPECT_EQ(ftp["server"]["port"], line.portJson) << line.port;
        ASSERT_TRUE(account.contains("enabled")) << line.status;
        EXPECT_EQ(account["enabled"], line.enabled) << line.status;
        EXPECT_FALSE(account.contains("status")) << "one kind of status";
    }
}

// An account the box did not select is listed with what the account list says, and marked unread
// instead of showing an access and folders that were never read.
TEST(FtpListing, MarksAnAccountThatWasNotSelectedAsUnread) {
    BoxState box;
    box.ftpAccountList = Account("3", "bob", "secret", "Read only", "Enable");
    const FtpListing ftp = FtpListingOf(box);
    ASSERT_EQ(ftp.accounts.size(), 1U);

    const nlohmann::json account = Parsed(FtpJson(ftp, false))["accounts"][0];
    EXPECT_EQ(account["name"], "bob");
    EXPECT_EQ(account["read"], false);
    // The list entry does say "Read only", but an unread account gives null here instead of
    // repeating it.
    EXPECT_TRUE(account["read_only"].is_null());
    EXPECT_TRUE(account["folders"].is_null());
    EXPECT_NE(FtpText(ftp, false).find("account bob: password ******, Enable, unread"), std::string::npos);
}

// The --plain rows: fields between tabs, no header, what would split a row or a field escaped,
// passwords masked unless asked.
TEST(PlainListings, PrintARowPerEntryWithItsFieldsEscaped) {
    BoxState box;
    // The name holds one backslash, which is doubled in the row so that it cannot be mistaken for
    // the start of an escape.
    box.folders = Options({"PUBLIC", "a\\b"});
    box.allowedShares = Options({"PUBLIC"});
    box.diskSleep = "15\";";
    box.diskScanErrors = "DISABLE";
    // Plain output keeps the result in a single field: tab, CR and LF inside it become
    // two-character escapes, and only the final newline of the expected text ends the row.
    box.diskScanResult = "Found\t2\r\nFixed\n";
    box.ftpAccountList =
        Account("3", "bob", "p\tw", "Read only", "Enable") + Account("4", "ann", "", "Read only", "Disable");
    FtpListing ftp = FtpListingOf(box);
    ASSERT_EQ(ftp.accounts.size(), 2U);
    // Once an account is read, its readOnly field decides the access column. It is not set here,
    // so bob's row says read-write although his list entry says "Read only". The second account
    // stays unread, so its row shows "unread" and an empty folder field; its empty password stays
    // empty when masked.
    ftp.accounts[0].read = true;
    ftp.accounts[0].folders = {"PUBLIC", "music"};
    const struct {
        const char* name;
        std::string printed;
        std::string rows;
    } cases[] = {
        {"folders", FoldersPlain(FolderEntries(box)), "PUBLIC\tshared\na\\\\b\tunshared\n"},
        {"no folders", FoldersPlain({}), ""},
        {"disk", DiskPlain(DiskReportOf(box)),
         "sleep_minutes\t15\nscan_messages\tno\nscan_result\tFound\\t2\\r\\nFixed\\n\n"},
        {"accounts", FtpPlain(ftp, false),
         "bob\t***\tread-write\tEnable\tPUBLIC/music\nann\t\tunread\tDisable\t\n"},
        {"accounts with secrets", FtpPlain(ftp, true),
         "bob\tp\\tw\tread-write\tEnable\tPUBLIC/music\nann\t\tunread\tDisable\t\n"},
    };
    for (const auto& [name, printed, rows] : cases)
        EXPECT_EQ(printed, rows) << name;
}

} // namespace
} // namespace tessel::cli
