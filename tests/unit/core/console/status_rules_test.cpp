#include "core/console/status_rules.h"
#include "core/translation.h"
#include "platform/conversion.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace tessel {
namespace {

constexpr MessageIcon Information = MessageIcon::Information;

// An empty or digit-led name is judged without the blanks around it but comes back as typed: '
// 1nas' stays ' 1nas'. The character check returns names already trimmed, as 'my nas ' becomes 'my
// nas'.
TEST(CheckIdentity, RefusesWhatTheBoxCannotTake) {
    const std::optional<Refusal> none;
    const Refusal empty{"Value is empty", "Identification", MessageIcon::Error};
    const Refusal leadingDigit{"First character cannot be a number (0~9)", "Identification", Information};
    const struct {
        const char* name;
        std::string host, group;
        std::string hostAfter, groupAfter;
        // A refused character stands between 'Invalid value ' and the field's label: # gives
        // 'Invalid value #Host Name ab#', and a blank gives two blanks in a row.
        std::optional<Refusal> refusal;
    } cases[] = {
        {"valid names", "NAS-1", "WORK_GROUP", "NAS-1", "WORK_GROUP", none},
        {"every allowed mark", "a=b_c-d", "Z9", "a=b_c-d", "Z9", none},
        {"blanks around are trimmed", "  NAS  ", "\tGRP ", "NAS", "GRP", none},
        {"empty host", "", "GRP", "", "GRP", empty},
        {"empty group", "NAS", "", "NAS", "", empty},
        {"blanks only", "   ", "GRP", "   ", "GRP", empty},
        {"host starting with a digit", "1nas", "GRP", "1nas", "GRP", leadingDigit},
        {"group starting with a digit", "nas", "2grp", "nas", "2grp", leadingDigit},
        {"digit after a leading blank", " 1nas", "GRP", " 1nas", "GRP", leadingDigit},
        {"blank inside the host", "my nas ", "GRP", "my nas", "GRP",
         Refusal{"Invalid value  Host Name my nas", "Identification", Information}},
        {"bad last character", "ab#", "GRP", "ab#", "GRP",
         Refusal{"Invalid value #Host Name ab#", "Identification", Information}},
        {"bad group after a valid host", " ok ", "bad.grp ", "ok", "bad.grp",
         Refusal{"Invalid value .Group Name bad.grp", "Identification", Information}},
    };
    for (const auto& [name, host, group, hostAfter, groupAfter, refusal] : cases) {
        const IdentityCheck check = CheckIdentity(host, group);
        EXPECT_EQ(check.hostName, hostAfter) << name;
        EXPECT_EQ(check.groupName, groupAfter) << name;
        EXPECT_EQ(check.refusal, refusal) << name;
    }
}

TEST(CheckIdentity, ComposesTheMessageFromTranslatedParts) {
    // The translation file is read from the working directory.
    const std::filesystem::path previous = std::filesystem::current_path();
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("console-rules-" + std::to_string(std::random_device{}()));
    // Stops here, before the working directory or the flag is changed, so a failure leaves neither
    // to be restored.
    ASSERT_TRUE(std::filesystem::create_directory(directory)) << directory;
    std::filesystem::current_path(directory);
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before it is read. Binary mode keeps the line ends as written. The blank before the first
    // equals sign belongs to the key.
    std::ofstream("language", std::ios::binary) << "Invalid value =Ung\xC3\xBCltig: \r\n"
                                                   "Host Name=Rechnername\r\n"
                                                   "Identification=Kennung\r\n";
    // A global switch, turned off right after the call and before the expectation, so that later
    // tests get untranslated text.
    TranslationEnabled = true;
    const IdentityCheck check = CheckIdentity("my nas", "GRP");
    TranslationEnabled = false;
    // Left before the removal, since Windows does not remove a directory that is a process's
    // working directory.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(directory);
    // The translations come in the program's text code page.
    EXPECT_EQ(check.refusal,
              (Refusal{Utf8ToCodePage("Ung\xC3\xBCltig:  Rechnername my nas"), "Kennung", Information}));
}

// One empty entry is enough for the empty refusal, which comes before the comparison.
TEST(CheckNewPassword, NeedsTwoEqualEntries) {
    const Refusal empty{"Password cannot be empty!", "Administration", Information};
    const Refusal differ{"New password entries do not match!", "Administration", Information};
    const struct {
        std::string password, verification;
        std::optional<Refusal> refusal;
    } cases[] = {
        {"", "", empty},
        {"secret", "", empty},
        {"", "secret", empty},
        {"secret", "secreT", differ},
        {"secret", "secret ", differ},
        {"secret", "secret", std::nullopt},
    };
    for (const auto& [password, verification, refusal] : cases)
        EXPECT_EQ(CheckNewPassword(password, verification), refusal) << password << "/" << verification;
}

// Blanks alone count as an empty server. When the flag is false, an empty text passes.
TEST(CheckTimeServer, NeedsATypedServerOnlyWhenTypingIsChosen) {
    EXPECT_EQ(CheckTimeServer(true, ""), (Refusal{"Time server is empty", "Date and Time", Information}));
    EXPECT_EQ(CheckTimeServer(true, "  \t "),
              (Refusal{"Time server is empty", "Date and Time", Information}));
    EXPECT_EQ(CheckTimeServer(true, "ntp.example.net"), std::nullopt);
    EXPECT_EQ(CheckTimeServer(false, ""), std::nullopt);
}

TEST(IpConfigRules, OnlyFourNumbersUpTo255AreAnAddress) {
    const struct {
        const char* typed;
        bool address;
    } cases[] = {{"192.168.78.30", true},
                 {"0.0.0.0", true},
                 {"255.255.255.255", true},
                 {"192.168.78.300", false},
                 {"192.168.78", false},
                 {"192.168.78.30.1", false},
                 {"192.168.78.", false},
                 {".192.168.78.3", false},
                 {"192.168..30", false},
                 {"192.168.78.3a", false},
                 {"", false},
                 {" 192.168.78.30", false},
                 {"1922.168.78.30", false},
                 {"0x1.2.3.4", false},
                 {"-1.2.3.4", false},
                 {"010.001.000.009", true}};
    for (const auto& [typed, address] : cases)
        EXPECT_EQ(IsDottedAddress(typed), address) << typed;
}

// The entry is the zone plus 12, so 8 gives 20. An empty zone gives entry 0, the same as -12, and
// not the entry 12 of zone 0.
TEST(StatusValues, TimeZoneEntries) {
    const struct {
        const char* zone;
        int entry;
    } cases[] = {{"", 0}, {"-12", 0}, {"-1", 11}, {"0", 12}, {"8", 20}, {"12", 24}, {"13", -1}, {"-13", -1}};
    for (const auto& [zone, entry] : cases)
        EXPECT_EQ(TimeZoneEntry(zone), entry) << zone;
    EXPECT_EQ(TimeZoneTexts.front(), std::string("(GMT-12:00)Eniwetok, Kwajalein"));
    EXPECT_EQ(TimeZoneTexts[12], std::string("(GMT)Eniwetok, Kwajalein"));
    EXPECT_EQ(TimeZoneTexts.back(), std::string("(GMT+12:00)Auckland, Fiji, Kamchatka"));
}

// Every int outside the list is no entry, none of them wraps into the list; digits past int are no
// number.
TEST(StatusValues, TimeZoneEntriesAtTheEdgesOfTheListAndOfInt) {
    // Largest - 11 is the smallest zone where adding 12 no longer fits an int, so it would show an
    // addition made before the range check.
    constexpr int Largest = std::numeric_limits<int>::max();
    constexpr int Smallest = std::numeric_limits<int>::min();
    const struct {
        std::string zone;
        int entry;
    } cases[] = {{"-12", 0},
                 {"12", 24},
                 {"+12", 24},
                 {"-13", -1},
                 {"13", -1},
                 {std::to_string(Largest), -1},
                 {std::to_string(Largest - 11), -1},
                 {std::to_string(Smallest), -1},
                 {std::to_string(Smallest + 12), -1}};
    for (const auto& [zone, entry] : cases)
        EXPECT_EQ(TimeZoneEntry(zone), entry) << zone;
    // The first two lie one past either end of int. They raise an error, unlike DigitsToInt, which
    // gives INT_MAX for too many digits.
    for (const char* digits : {"2147483648", "-2147483649", "99999999999999999999", "-99999999999999999999"})
        EXPECT_THROW(TimeZoneEntry(digits), ConversionError) << digits;
}

TEST(StatusValues, NumbersThatAreNoNumbersRaiseTheConversionError) {
    for (const char* text : {"x", "1.5", "+", "8h"}) {
        EXPECT_THROW(TimeZoneEntry(text), ConversionError) << text;
        EXPECT_THROW(LanguageNumber(text), ConversionError) << text;
    }
}

TEST(StatusValues, TimeServerEntries) {
    for (size_t entry = 0; entry < TimeServerNames.size(); ++entry)
        EXPECT_EQ(TimeServerEntry(TimeServerNames[entry]), int(entry));
    // No match and the first server both give 0, so the result cannot tell them apart. The
    // comparison is exact; one trailing blank makes it a miss.
    EXPECT_EQ(TimeServerEntry("ntp.example.net"), 0);
    EXPECT_EQ(TimeServerEntry(""), 0);
    EXPECT_EQ(TimeServerEntry(std::string(TimeServerNames[3]) + " "), 0);
}

// Each # separates, so n of them give n + 1 entries, empty ones included; the empty text is one
// empty entry and not an empty list.
TEST(StatusValues, LanguageList) {
    const struct {
        const char* list;
        std::vector<std::string> entries;
    } cases[] = {
        {"", {""}},
        {"English", {"English"}},
        {"English#Deutsch", {"English", "Deutsch"}},
        {"English#", {"English", ""}},
        {"#", {"", ""}},
        {"a##b", {"a", "", "b"}},
    };
    for (const auto& [list, entries] : cases)
        EXPECT_EQ(LanguageEntries(list), entries) << list;
}

TEST(StatusValues, LanguageSelection) {
    EXPECT_EQ(LanguageNumber(""), 0);
    EXPECT_EQ(LanguageNumber("2"), 2);
    const struct {
        int number;
        size_t count;
        // A listed entry is at least 0 and below count, so with no entries even 0 gives -1.
        int entry;
    } cases[] = {{0, 3, 0}, {2, 3, 2}, {3, 3, -1}, {-1, 3, -1}, {0, 0, -1}};
    for (const auto& [number, count, entry] : cases)
        EXPECT_EQ(ListedEntry(number, count), entry) << number << " of " << count;
}

TEST(StatusValues, TrimSpaceAndControls) {
    const struct {
        std::string text, trimmed;
    } cases[] = {
        {" 102345 MB ", "102345 MB"}, {"\t\r\n 7 MB\x01", "7 MB"}, {"a b", "a b"}, {"   ", ""}, {"", ""},
        {"\xC3\xA9 ", "\xC3\xA9"},
    };
    for (const auto& [text, trimmed] : cases)
        EXPECT_EQ(TrimSpaceAndControls(text), trimmed) << text;
}

// One exact text means automatic; other case or an extra blank makes it not automatic.
TEST(StatusValues, AddressType) {
    EXPECT_TRUE(IsAutomaticAddress("DHCP CLIENT"));
    for (const char* other : {"FIXED IP", "", "dhcp client", " DHCP CLIENT", "DHCP CLIENT "})
        EXPECT_FALSE(IsAutomaticAddress(other)) << other;
}

} // namespace
} // namespace tessel
