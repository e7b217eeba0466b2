#include "core/console/name_rules.h"
#include "platform/conversion.h"

#include <climits>
#include <gtest/gtest.h>

namespace tessel {
namespace {

TEST(CheckNewName, RunsTheChecksInOrder) {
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
        EXPECT_EQ(CheckNewName(name), problem) << name;
}

TEST(TrimBlanks, DropsBlanksAndControlCharactersAround) {
    EXPECT_EQ(TrimBlanks(" \t music\r\n"), "music");
    EXPECT_EQ(TrimBlanks("   "), "");
    EXPECT_EQ(TrimBlanks("a b"), "a b");
}

TEST(DigitsToInt, TakesOnlyDecimalDigits) {
    EXPECT_EQ(DigitsToInt("05"), 5);
    EXPECT_EQ(DigitsToInt("0021"), 21);
    EXPECT_EQ(DigitsToInt("99999999999"), INT_MAX);
    for (const char* text : {"", " 5", "5 ", "+5", "-5", "0x5", "5a", "\xEF\xBC\x95"})
        EXPECT_THROW(DigitsToInt(text), ConversionError) << text;
    try {
        DigitsToInt("ab");
        ADD_FAILURE() << "'ab' taken for a number";
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), "'ab' is not a valid integer value");
    }
}

} // namespace
} // namespace tessel
