#include "core/console/ftp_rules.h"
#include "tests/support/ftp_account_list.h"
#include "tests/unit/core/console/told.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

using ftp_account_list::Account;
using ftp_account_list::Spaces;

// Cells have to be told apart by their place, not by the next text found. In the second account
// twelve_chars is followed by 9 entities and its empty password by 11 more, 20 in a row, and
// Read/Write must still land in the access column.
TEST(FtpAccountRows, WalksTheBoxesAccountList) {
    using Rows = std::vector<FtpAccountRow>;
    const struct {
        const char* name;
        std::string list;
        // Cells in the order name, password, access, status, value; the value comes last although
        // it stands first in the markup. The password b of gus, cut off before any entity, reads
        // as empty.
        Rows rows;
    } cases[] = {
        {"two accounts",
         Account("3", "anna", "secret", "Read only", "Enable") +
             Account("7", "twelve_chars", "", "Read/Write", "Disable"),
         Rows{{"anna", "secret", "Read only", "Enable", "3"},
              {"twelve_chars", "", "Read/Write", "Disable", "7"}}},
        {"empty list", "", Rows{}},
        {"a name longer than the column", Account("1", std::string(25, 'n'), "pw", "Read only", "Enable"),
         Rows{{std::string(25, 'n'), "pw", "Read only", "Enable", "1"}}},
        {"no entity in the display text gives no row",
         "<option value=\"1\">plain</option>" + Account("2", "bob", "x", "Read only", "Enable"),
         Rows{{"bob", "x", "Read only", "Enable", "2"}}},
        {"missing fields are empty cells, the value stays the value",
         "<option value=\"5\">carl" + Spaces(17) + "pw" + Spaces(11) + "</option>",
         Rows{{"carl", "pw", "", "", "5"}}},
        {"only a name", "<option value=\"6\">dora&nbsp;</option>", Rows{{"dora", "", "", "", "6"}}},
        {"fewer entities than the box pads with",
         "<option value=\"8\">eve&nbsp;pw&nbsp;Read only&nbsp;Enable&nbsp;</option>",
         Rows{{"eve", "pw", "Read only", "Enable", "8"}}},
        {"an option without its end takes the rest and ends the list",
         Account("1", "finn", "a", "Read only", "Enable") + "<option value=\"2\">gus" + Spaces(18) + "b",
         Rows{{"finn", "a", "Read only", "Enable", "1"}, {"gus", "", "", "", "2"}}},
        {"a value marker without a tag end ends the list",
         Account("1", "hal", "a", "Read only", "Enable") + "<option value=\"2",
         Rows{{"hal", "a", "Read only", "Enable", "1"}}},
        {"a tag end before the value marker is not taken for this option's",
         "\"><option value=\"4\">ivy" + Spaces(18) + "p" + Spaces(11) + "Read only" + Spaces(11) +
             "Enable&nbsp;</option>",
         Rows{{"ivy", "p", "Read only", "Enable", "4"}}},
    };
    for (const auto& [name, list, rows] : cases)
        EXPECT_EQ(FtpAccountRows(list), rows) << name;
}

// The list with the bytes of every password place made asterisks, as `tessel state` hides them.
std::string WithPasswordPlacesMasked(std::string_view list) {
    std::string masked(list);
    for (const FtpAccountCells& cells : FtpAccountCellsOf(list)) {
        const std::string_view place = cells.passwordPlace;
        if (!place.empty())
            masked.replace(size_t(place.data() - list.data()), place.size(), MaskedPassword(place));
    }
    return masked;
}

// Lists a box may send, each with the password text "Pw9" where the console reads a password (or
// where its cut-off place is); masked at the password places, the list must hold "***" there and
// be the box's bytes everywhere else.
TEST(FtpAccountCellsOf, FindsEveryPasswordPlaceWhateverTheListHolds) {
    const std::string bob = Account("2", "bob", "Pw9", "Read only", "Enable");
    const std::string bobMasked = Account("2", "bob", "***", "Read only", "Enable");
    const struct {
        const char* name;
        std::string list;
        std::string masked;
    } cases[] = {
        {"two accounts", Account("1", "anna", "Pw9", "Read/Write", "Disable") + bob,
         Account("1", "anna", "***", "Read/Write", "Disable") + bobMasked},
        {"an option without entities before an account", "<option value=\"0\">plain</option>" + bob,
         "<option value=\"0\">plain</option>" + bobMasked},
        {"an empty password keeps the access", Account("3", "anna", "", "Read only", "Enable") + bob,
         Account("3", "anna", "", "Read only", "Enable") + bobMasked},
        {"a password equal to the name", Account("4", "Pw9", "Pw9", "Read only", "Enable"),
         Account("4", "Pw9", "***", "Read only", "Enable")},
        {"a password equal to the access and the status", Account("5", "eve", "Enable", "Enable", "Enable"),
         Account("5", "eve", "******", "Enable", "Enable")},
        {"a password equal to the value", Account("Pw9", "eve", "Pw9", "Read only", "Enable"),
         Account("Pw9", "eve", "***", "Read only", "Enable")},
        {"an option without its end, cells complete",
         bob + "<option value=\"6\">gus" + Spaces(18) + "Pw9" + Spaces(11) + "Read only",
         bobMasked + "<option value=\"6\">gus" + Spaces(18) + "***" + Spaces(11) + "Read only"},
        {"an option without its end, the password cut off",
         bob + "<option value=\"6\">gus" + Spaces(18) + "Pw9",
         bobMasked + "<option value=\"6\">gus" + Spaces(18) + "***"},
        {"a password without the entities after it",
         "<option value=\"7\">carl" + Spaces(17) + "Pw9</option>" + bob,
         "<option value=\"7\">carl" + Spaces(17) + "***</option>" + bobMasked},
        {"missing access and status",
         "<option value=\"7\">carl" + Spaces(17) + "Pw9" + Spaces(11) + "</option>",
         "<option value=\"7\">carl" + Spaces(17) + "***" + Spaces(11) + "</option>"},
        {"extra cells after the status",
         "<option value=\"8\">dan&nbsp;Pw9&nbsp;Read only&nbsp;Enable&nbsp;x&nbsp;</option>",
         "<option value=\"8\">dan&nbsp;***&nbsp;Read only&nbsp;Enable&nbsp;x&nbsp;</option>"},
        {"a tag with entities before the first option", "<b title=\"x\">note&nbsp;here</b>" + bob,
         "<b title=\"x\">note&nbsp;here</b>" + bobMasked},
        {"markers inside the cells",
         Account("a</option>b", "f\">g", "P\">w<option value=\"9\">", "Read only", "Enable") + bob,
         Account("a</option>b", "f\">g", std::string(22, '*'), "Read only", "Enable") + bobMasked},
        {"a value marker without its tag end after an account", bob + "<option value=\"9",
         bobMasked + "<option value=\"9"},
        {"no option at all", "note&nbsp;here", "note&nbsp;here"},
    };
    for (const auto& [name, list, masked] : cases) {
        EXPECT_EQ(WithPasswordPlacesMasked(list), masked) << name;
        // The console reads the masked list as the box's: every column as sent, the password as
        // it shows it.
        std::vector<FtpAccountRow> shown = FtpAccountRows(list);
        for (FtpAccountRow& row : shown)
            row.password = MaskedPassword(row.password);
        EXPECT_EQ(FtpAccountRows(WithPasswordPlacesMasked(list)), shown) << name;
    }
}

// An entry's text ends at a blank followed by the closing tag, and both are needed: the entry b
// has the tag without the blank, so it is dropped and the list ends at a.
TEST(FtpAccountFolders, TakesTheDisplayTexts) {
    using Folders = std::vector<std::string>;
    const struct {
        const char* name;
        std::string list;
        Folders folders;
    } cases[] = {
        {"two folders", "<option value=\"PUBLIC\">PUBLIC </option><option value=\"music\">music </option>",
         Folders{"PUBLIC", "music"}},
        {"the display text, not the value", "<option value=\"x\">Caf\xC3\xA9 </option>",
         Folders{"Caf\xC3\xA9"}},
        {"empty list", "", Folders{}},
        {"no value marker", "<option>PUBLIC </option>", Folders{}},
        {"an entry without its end ends the list",
         "<option value=\"a\">a </option><option value=\"b\">b</option>", Folders{"a"}},
        {"no greater-than sign after the marker", "<option value=\"a\"", Folders{}},
    };
    for (const auto& [name, list, folders] : cases)
        EXPECT_EQ(FtpAccountFolders(list), folders) << name;
}

// Port 21 stands alone; the range runs from 1025 to 65500 with both ends included, so 1024 and
// 65501 are its nearest refusals.
TEST(IsFtpPort, TakesTwentyOneAndTheFreeRange) {
    const struct {
        int port;
        bool taken;
    } cases[] = {{21, true},    {1025, true},   {65500, true}, {20, false}, {22, false},
                 {1024, false}, {65501, false}, {0, false},    {-21, false}};
    for (const auto& [port, taken] : cases)
        EXPECT_EQ(IsFtpPort(port), taken) << port;
}

// Counts bytes, not characters: a two-byte UTF-8 letter shows as two asterisks.
TEST(MaskedPassword, OneAsteriskForEachByte) {
    const struct {
        std::string password;
        std::string shown;
    } cases[] = {{"", ""}, {"abcde", "*****"}, {"a*b", "***"}, {"\xC3\xA9", "**"}};
    for (const auto& [password, shown] : cases)
        EXPECT_EQ(MaskedPassword(password), shown) << password;
}

// The result 0 can mean a match at the front, no match or an empty list, so a caller has to know
// the list is not empty before using it as an index.
TEST(HomeFolderEntry, LastEqualFolderElseTheFirst) {
    using Folders = std::vector<std::string>;
    const struct {
        const char* name;
        Folders folders;
        std::string home;
        size_t entry;
    } cases[] = {
        {"the matching folder", Folders{"PUBLIC", "music", "video"}, "music", 1},
        {"the last of two equal folders", Folders{"a", "b", "a"}, "a", 2},
        {"no match: the first", Folders{"PUBLIC", "music"}, "gone", 0},
        {"case counts", Folders{"PUBLIC", "public"}, "Public", 0},
        {"empty home matches an empty folder", Folders{"a", ""}, "", 1},
        {"no folders", Folders{}, "PUBLIC", 0},
    };
    for (const auto& [name, folders, home, entry] : cases)
        EXPECT_EQ(HomeFolderEntry(folders, home), entry) << name;
}

// The two refusals have different titles. Text that is not all digits is told as no integer,
// digits outside the accepted ports as an invalid port. 0021 is read as 21, but 0x15 is refused
// for its x, although it is 21 in hexadecimal.
TEST(CheckFtpPort, TakesDigitsForTwentyOneOrTheHighPorts) {
    const struct {
        std::string typed;
        std::string refusal;
    } cases[] = {
        {"21", ""},
        {"0021", ""},
        {"1025", ""},
        {"65500", ""},
        {"20", "FTP Configuration: Invalid port number"},
        {"0", "FTP Configuration: Invalid port number"},
        {"1024", "FTP Configuration: Invalid port number"},
        {"65501", "FTP Configuration: Invalid port number"},
        {"21 ", "Scan Tessel: '21 ' is not a valid integer value"},
        {"0x15", "Scan Tessel: '0x15' is not a valid integer value"},
    };
    for (const auto& [typed, refusal] : cases)
        EXPECT_EQ(Told(CheckFtpPort(typed)), refusal) << typed;
}

} // namespace
} // namespace tessel
