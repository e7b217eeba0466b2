#include "core/console/disk_rules.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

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

} // namespace
} // namespace tessel
