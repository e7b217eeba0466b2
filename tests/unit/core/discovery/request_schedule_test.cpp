#include "core/discovery/request_schedule.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

using std::chrono::milliseconds;

struct ScheduleCase {
    milliseconds searchTime;
    std::vector<milliseconds> sendTimes;
};

TEST(RequestSendTimes, RepeatsWhileTheAnswerStillHasItsSecond) {
    const ScheduleCase cases[] = {
        // tessel discover's --wait 0: what is already waiting, after one send.
        {milliseconds(0), {milliseconds(0)}},
        {milliseconds(1000), {milliseconds(0)}},
        {milliseconds(1499), {milliseconds(0)}},
        {milliseconds(1500), {milliseconds(0), milliseconds(500)}},
        // The dialog's search of one address.
        {milliseconds(2000), {milliseconds(0), milliseconds(500), milliseconds(1000)}},
        // tessel discover's default, and the device list's 13-second bar: never more than three.
        {milliseconds(3000), {milliseconds(0), milliseconds(500), milliseconds(1000)}},
        {milliseconds(13000), {milliseconds(0), milliseconds(500), milliseconds(1000)}},
    };
    for (const ScheduleCase& scheduled : cases)
        EXPECT_EQ(RequestSendTimes(scheduled.searchTime), scheduled.sendTimes)
            << "search of " << scheduled.searchTime.count() << " ms";
}

} // namespace
} // namespace tessel
