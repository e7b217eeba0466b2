/*
 * Puts scripted times and byte totals to a stall watch with a 30-second limit and compares each
 * answer with the scripted one, so no test has to wait.
 */
#include "platform/stall_watch.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

using std::chrono::seconds;

struct Look {
    seconds at; // after the start
    // A running total: 3000 at both 75 s and 104 s means nothing moved for 29 s.
    std::uint64_t moved;
    // True already at 30 s without a byte, not yet at 29 s.
    bool stalled;
};

// A scripted clock: the watch is asked at these times with these byte counts, in turn.
TEST(StallWatch, CountsTheStallFromTheLastByteThatMoved) {
    const struct {
        const char* name;
        std::vector<Look> looks;
    } cases[] = {
        {"nothing ever moves", {{seconds(29), 0, false}, {seconds(30), 0, true}}},
        {"slow but moving: never stalled, however long it takes",
         {{seconds(25), 1000, false},
          {seconds(50), 2000, false},
          {seconds(75), 3000, false},
          {seconds(104), 3000, false}}},
        {"moving, then stuck",
         {{seconds(20), 5000, false}, {seconds(49), 5000, false}, {seconds(50), 5000, true}}},
        {"stuck a while, then moving again",
         {{seconds(29), 0, false}, {seconds(40), 1, false}, {seconds(69), 1, false}}},
    };
    for (const auto& [name, looks] : cases) {
        const StallWatch::Clock::time_point start{};
        // A new watch for each case, since its answers depend on the looks before.
        StallWatch watch(seconds(30), start);
        for (const Look& look : looks)
            EXPECT_EQ(watch.stalled(look.moved, start + look.at), look.stalled)
                << name << ", at " << look.at.count() << " s";
    }
}

} // namespace
} // namespace tessel
