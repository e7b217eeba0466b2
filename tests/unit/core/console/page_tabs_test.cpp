/*
 * Checks which page's caption belongs to a tab position when a page is hidden.
 */
#include "core/console/page_tabs.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

TEST(CaptionPageOfTab, HiddenModifyFtpTabShiftsTheCaptions) {
    std::array<bool, ConsolePageCount> visible;
    visible.fill(true);
    for (size_t position = 0; position < ConsolePageCount; ++position)
        EXPECT_EQ(CaptionPageOfTab(position, visible), position);

    visible[ModifyFtpPageIndex] = false;
    // With page 5 hidden, the first five positions keep their captions and position 5 moves on to
    // page 6.
    const size_t expected[] = {0, 1, 2, 3, 4, 6};
    for (size_t position = 0; position < std::size(expected); ++position)
        EXPECT_EQ(CaptionPageOfTab(position, visible), expected[position]) << position;
    EXPECT_STREQ(PageCaptionKeys[CaptionPageOfTab(5, visible)], "Disk Utility");
}

} // namespace
} // namespace tessel
