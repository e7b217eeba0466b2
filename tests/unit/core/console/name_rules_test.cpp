#include "core/console/name_rules.h"
#include "platform/conversion.h"
#include "tests/unit/core/console/told.h"

#include <climits>
#include <gtest/gtest.h>

namespace tessel {
namespace {

// The first failing check wins: empty, then length, then characters. 'thirteen byt!' has 13 bytes
// and a refused mark, and is reported as TooLong.
TEST(FindNameProblem, RunsTheChecksInOrder) {
    using enum NameProblem;
    const struct {
        std::string name;
        std::optional<NameProblem> problem;
    } cases[] = {
        {"music", std::nullopt},         {"A-z_0=9", std::nullopt},
        {"twelve_bytes", std::nullopt},  {"", Empty},
        {"thirteen_byte", TooLong},      {"thirteen byt!", TooLong},
        {"two words", RefusedCharacter}, {"dot.", RefusedCharacter},
        {"last!", RefusedCharacter},     {"Caf\xC3\xA9", RefusedCharacter},
    };
    for (const auto& [name, problem] : cases)
        EXPECT_EQ(FindNameProblem(name), problem) << name;
}

TEST(TrimSpaceAndControls, DropsBlanksAndControlCharactersAround) {
    EXPECT_EQ(TrimSpaceAndControls(" \t music\r\n"), "music");
    EXPECT_EQ(TrimSpaceAndControls("   "), "");
    EXPECT_EQ(TrimSpaceAndControls("a b"), "a b");
}

TEST(HasName, ComparesByteForByte) {
    const std::vector<std::string> names{"music", "Caf\xC3\xA9", ""};
    const struct {
        const char* name;
        bool held;
    } cases[] = {{"music", true},       {"Music", false}, {"music ", false}, {"mus", false},
                 {"Caf\xC3\xA9", true}, {"", true},       {"photos", false}};
    for (const auto& [name, held] : cases)
        EXPECT_EQ(HasName(names, name), held) << name;
    EXPECT_FALSE(HasName({}, ""));
}

TEST(DigitsToInt, TakesOnlyDecimalDigits) {
    EXPECT_EQ(DigitsToInt("05"), 5);
    EXPECT_EQ(DigitsToInt("0021"), 21);
    // Digits beyond int give INT_MAX and no error, so a range check that follows can refuse them
    // as too large.
    EXPECT_EQ(DigitsToInt("99999999999"), INT_MAX);
    for (const char* text : {"", " 5", "5 ", "+5", "-5", "0x5", "5a", "\xEF\xBC\x95"})
        EXPECT_THROW(DigitsToInt(text), ConversionError) << text;
    try {
        DigitsToInt("ab");
        // Reached only when nothing was thrown. The catch is written out because the message
        // itself is checked, which EXPECT_THROW does not do.
        ADD_FAILURE() << "'ab' taken for a number";
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), "'ab' is not a valid integer value");
    }
}

TEST(CheckNewName, WordsEachRefusalAsItsDialog) {
    const struct {
        std::string name;
        // The wording, not the problem, picks title and text: 'last.' is told under SMB Server
        // when a folder is renamed, but under the account folder list's title when an FTP folder
        // is.
        const NameWording* wording;
        std::string refusal;
    } cases[] = {
        {"music-2_=", &CreateFolderWording, ""},
        {"twelve_bytes", &RenameFolderWording, ""},
        {"", &CreateFolderWording, "File Server: Value is empty"},
        {"", &NewAccountWording, "FTP Server: Value is empty"},
        {"", &CreateFtpFolderWording, "Modify FTP Account Folder List: Value is empty"},
        {"thirteen_byte", &RenameFolderWording, "File Server: Over Maximum (12 characters)."},
        {"two words", &CreateFolderWording,
         "File Server: Only alpha-numberic characters accepted (a-z, 0-9)."},
        {"last.", &RenameFolderWording, "SMB Server: Only English characters or numbers accepted."},
        {"last.", &RenameFtpFolderWording,
         "Modify FTP Account Folder List: Only alpha-numberic characters accepted (a-z, 0-9)."},
        {"Caf\xC3\xA9", &NewAccountWording,
         "FTP Server: Only alpha-numberic characters accepted (a-z, 0-9)."},
    };
    for (const auto& [name, wording, refusal] : cases)
        EXPECT_EQ(Told(CheckNewName(name, *wording)), refusal) << name;
}

// Two empty entries pass here, and blanks are allowed; only length and equality count.
TEST(CheckPasswordEntries, AllowsUpToTwelveEqualBytes) {
    const struct {
        std::string password;
        std::string verification;
        std::string refusal;
    } cases[] = {
        {"", "", ""},
        {"twelve bytes", "twelve bytes", ""},
        {"thirteen byte", "thirteen byte", "File Server: Over Maximum (12 characters)."},
        {"secret", "Secret", "File Server: New password entries do not match!"},
        {"secret", "secret ", "File Server: New password entries do not match!"},
    };
    for (const auto& [password, verification, refusal] : cases)
        EXPECT_EQ(Told(CheckPasswordEntries(password, verification, "File Server")), refusal) << password;
}

TEST(CheckFolderLength, AllowsTwelveBytes) {
    EXPECT_EQ(Told(CheckFolderLength("twelve_bytes", "File Server")), "");
    // Twelve characters but 13 bytes, as the accented letter takes two, so the name is too long.
    EXPECT_EQ(Told(CheckFolderLength("Caf\xC3\xA9_folders", "Modify FTP Account Folder List")),
              "Modify FTP Account Folder List: Over Maximum (12 characters).");
}

} // namespace
} // namespace tessel
