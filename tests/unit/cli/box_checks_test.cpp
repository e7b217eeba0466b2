/*
 * Pins down the checks on typed values: which input passes, and the exact title and text of the
 * refusal otherwise. The tests are tables of cases around the limits, and Told() turns the
 * optional refusal into one string so that a case can be compared in a single step.
 */
#include "cli/box_checks.h"

#include <gtest/gtest.h>

namespace tessel::cli {
namespace {

struct CheckCase {
    std::string typed;
    std::string refusal; // "title: text", empty when accepted
};

// An accepted value gives an empty string, which is why the tables write "" for it.
std::string Told(const std::optional<Refusal>& refusal) {
    return refusal ? refusal->title + ": " + refusal->text : "";
}

// Two refusals are told apart: text that is not purely digits is no integer, while digits outside
// 0 and 5 to 60 are an invalid time. 99999999999 does not fit in 32 bits and must still get the
// second message, so overflow may not be reported as bad syntax.
TEST(SleepTimeRefusal, TakesDigitsForNeverOrFiveToSixtyMinutes) {
    const CheckCase cases[] = {
        {"0", ""},
        {"5", ""},
        {"05", ""},
        {"60", ""},
        {"4", "Disk Tools: Invalid Sleep Time"},
        {"61", "Disk Tools: Invalid Sleep Time"},
        {"99999999999", "Disk Tools: Invalid Sleep Time"},
        {"05x", "Disk Tools: '05x' is not a valid integer value"},
        {" 5", "Disk Tools: ' 5' is not a valid integer value"},
        {"-5", "Disk Tools: '-5' is not a valid integer value"},
        {"", "Disk Tools: '' is not a valid integer value"},
    };
    for (const auto& [typed, refusal] : cases)
        EXPECT_EQ(Told(SleepTimeRefusal(typed)), refusal) << typed;
}

// The limits are tested from both sides: 1024 fails and 1025 passes, 65500 passes and 65501 fails.
// Leading zeros do not matter, so 0021 is port 21, but 0x15 is refused although it is 21 in
// hexadecimal.
TEST(FtpPortRefusal, TakesDigitsForTwentyOneOrTheHighPorts) {
    const CheckCase cases[] = {
        {"21", ""},
        {"0021", ""},
        {"1025", ""},
        {"65500", ""},
        {"20", "FTP Configuration: Invalid port number"},
        {"0", "FTP Configuration: Invalid port number"},
        {"1024", "FTP Configuration: Invalid port number"},
        {"65501", "FTP Configuration: Invalid port number"},
        {"21 ", "FTP Configuration: '21 ' is not a valid integer value"},
        {"0x15", "FTP Configuration: '0x15' is not a valid integer value"},
    };
    for (const auto& [typed, refusal] : cases)
        EXPECT_EQ(Told(FtpPortRefusal(typed)), refusal) << typed;
}

// The wording passed in decides title and text: an empty name is refused under "File Server" for a
// folder and under "FTP Server" for an account. Length counts in bytes, so twelve_bytes (12)
// passes and thirteen_byte (13) does not.
TEST(NewNameRefusal, WordsEachRefusalAsItsDialog) {
    const struct {
        std::string name;
        const NameWording* wording;
        std::string refusal;
    } cases[] = {
        {"music-2_=", &CreateFolderWording, ""},
        {"twelve_bytes", &RenameFolderWording, ""},
        {"", &CreateFolderWording, "File Server: Value is empty"},
        {"", &NewAccountWording, "FTP Server: Value is empty"},
        {"thirteen_byte", &RenameFolderWording, "File Server: Over Maximum (12 characters)."},
        {"two words", &CreateFolderWording,
         "File Server: Only alpha-numberic characters accepted (a-z, 0-9)."},
        {"last.", &RenameFolderWording, "SMB Server: Only English characters or numbers accepted."},
        {"Caf\xC3\xA9", &NewAccountWording,
         "FTP Server: Only alpha-numberic characters accepted (a-z, 0-9)."},
    };
    for (const auto& [name, wording, refusal] : cases)
        EXPECT_EQ(Told(NewNameRefusal(name, *wording)), refusal) << name;
}

// The thirteen-byte password is typed the same twice, so its refusal comes from the length alone.
// Comparison is exact: a different case or a trailing space is a mismatch.
TEST(PasswordRefusal, AllowsUpToTwelveEqualBytes) {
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
        EXPECT_EQ(Told(PasswordRefusal(password, verification, "File Server")), refusal) << password;
}

TEST(LongFolderRefusal, AllowsTwelveBytes) {
    EXPECT_EQ(Told(LongFolderRefusal("twelve_bytes", "File Server")), "");
    // The é takes two bytes in UTF-8, so this name has 12 characters but 13 bytes and is refused.
    EXPECT_EQ(Told(LongFolderRefusal("Caf\xC3\xA9_folders", "Modify FTP Account Folder List")),
              "Modify FTP Account Folder List: Over Maximum (12 characters).");
}

} // namespace
} // namespace tessel::cli
