/*
 * Finds the page behind a visible tab, allowing for one hidden tab.
 */
#include "core/console/page_tabs.h"

namespace tessel {

size_t CaptionPageOfTab(size_t position, const std::array<bool, ConsolePageCount>& tabVisible) {
    // With only page 5 hidden, position 4 stays 4 and position 5 gives 6; at() throws for a
    // position outside the array.
    return tabVisible.at(position) ? position : position + 1;
}

} // namespace tessel
