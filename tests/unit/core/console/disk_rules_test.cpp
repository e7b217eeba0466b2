/*
 * Checks the disk rules as plain functions: cutting the sleep time out of the box's answer,
 * splitting a scan report and refusing a typed sleep time. IsAcceptedSleepTime judges a number,
 * while CheckSleepTime starts from typed text and words the refusal.
 */
#include "core/console/disk_rules.h"
#include "tests/unit/core/console/told.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

// The value ends at the first quote and semicolon; text without that end, or with nothing before
// it, is shown as 0.
TEST(ShownSleepTime, TakesTheTextBeforeTheBoxesOwnEnd) {
    const struct {
        std::string_view value;
        std::string shown;
    } cases[] = {
        {"15\";", "15"}, {"15\"; and more", "15"}, {"05\";", "05"}, {"15", "0"}, {"\";", "0"},
        {"", "0"},       {"1\";2\";", "1"},
    };
    for (const auto& [value, shown] : cases)
        EXPECT_EQ(ShownSleepTime(value), shown) << value;
}

TEST(IsAcceptedSleepTime, TakesZeroAndFiveToSixty) {
    const struct {
        int minutes;
        bool accepted;
    } cases[] = {{0, true},  {1, false},  {4, false},  {5, true},  {30, true},
                 {60, true}, {61, false}, {99, false}, {-5, false}};
    for (const auto& [minutes, accepted] : cases)
        EXPECT_EQ(IsAcceptedSleepTime(minutes), accepted) << minutes;
}

// A final line feed adds no empty line and an empty report gives no lines; a carriage return stays
// in its line.
TEST(ScanReportLines, SplitsAtLineFeedsOnly) {
    using Lines = std::vector<std::string>;
    const struct {
        std::string_view report;
        Lines lines;
    } cases[] = {
        {"a\nb\nc", Lines{"a", "b", "c"}},
        {"a\nb\nc\n", Lines{"a", "b", "c"}},
        {"a\n\nc", Lines{"a", "", "c"}},
        {"a\r\nb", Lines{"a\r", "b"}},
        {"\n", Lines{""}},
        {"", Lines{}},
    };
    for (const auto& [report, lines] : cases)
        EXPECT_EQ(ScanReportLines(report), lines) << report;
}

// The window and `tessel` both tell these refusals, in these words.
TEST(CheckSleepTime, TakesDigitsForNeverOrFiveToSixtyMinutes) {
    const struct {
        std::string typed;
        // Empty when the text is accepted. 99999999999 is beyond int, yet gets the range refusal
        // and not the one for text that is no number.
        std::string refusal;
    } cases[] = {
        {"0", ""},
        {"5", ""},
        {"05", ""},
        {"60", ""},
        {"4", "Disk Tools: Invalid Sleep Time"},
        {"61", "Disk Tools: Invalid Sleep Time"},
        {"99999999999", "Disk Tools: Invalid Sleep Time"},
        {"05x", "Scan Tessel: '05x' is not a valid integer value"},
        {" 5", "Scan Tessel: ' 5' is not a valid integer value"},
        {"-5", "Scan Tessel: '-5' is not a valid integer value"},
        {"", "Scan Tessel: '' is not a valid integer value"},
    };
    for (const auto& [typed, refusal] : cases)
        EXPECT_EQ(Told(CheckSleepTime(typed)), refusal) << typed;
}

} // namespace
} // namespace tessel
