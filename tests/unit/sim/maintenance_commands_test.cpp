/*
 * Checks the two commands that act on the whole box, restart and factory reset, through a Box that
 * is handed the time with each call, so no test has to wait for a clock.
 */
#include "sim/box.h"

#include "sim_test_support.h"

#include <gtest/gtest.h>

namespace tessel::sim {
namespace {

using test::AdminSecret;
using test::SampleBox;
using test::SampleNow;

// The extra parameters must bring their own leading ampersand, since they are appended straight to
// the type.
SiteReply Command(Box& box, std::string_view type, std::string_view query, SimClock::time_point now,
                  std::string_view authorization = AdminSecret) {
    const std::string fullQuery =
        "redirect=reboot.htm&failure=fail.htm&type=" + std::string(type) + std::string(query);
    return box.Respond({"GET", "/man.cgi", fullQuery, authorization}, {}, now);
}

TEST(SimMaintenance, RebootAnswersThenSilencesTheBoxForItsDowntime) {
    BoxState state = SampleBox();
    state.rebootDowntime = std::chrono::seconds(20);
    Box box(state);
    const SimClock::time_point now = SampleNow();
    EXPECT_FALSE(box.Silent(now));
    const SiteReply reply = Command(box, "reboot", "", now);
    EXPECT_EQ(reply.status, 302);
    EXPECT_EQ(reply.location, "/reboot.htm");
    EXPECT_TRUE(box.Silent(now));
    // The downtime is half open: at 19 seconds the box is still silent, at exactly 20 it answers.
    EXPECT_TRUE(box.Silent(now + std::chrono::seconds(19)));
    EXPECT_FALSE(box.Silent(now + std::chrono::seconds(20)));
}

TEST(SimMaintenance, FactoryDefaultsRestoreTheStartingStatePasswordIncluded) {
    Box box(SampleBox());
    const SimClock::time_point now = SampleNow();
    // Asserted, as the requests below mean nothing if the password did not change.
    ASSERT_EQ(Command(box, "auth_apply", "&TF_password=n3w&TF_passwordl=n3w", now).location, "/reboot.htm");
    // The old password is refused now; the new one ("admin:n3w") is taken.
    constexpr std::string_view NewSecret = "Basic YWRtaW46bjN3";
    EXPECT_EQ(Command(box, "default_setting", "", now, AdminSecret).status, 401);
    EXPECT_EQ(Command(box, "default_setting", "", now, NewSecret).location, "/reboot.htm");
    // The reset brought back the password the box started with, so the two secrets have changed
    // places again.
    EXPECT_EQ(box.Respond({"GET", "/utility_use.htm", "", AdminSecret}, {}, now).status, 200);
    EXPECT_EQ(box.Respond({"GET", "/utility_use.htm", "", NewSecret}, {}, now).status, 401);
}

} // namespace
} // namespace tessel::sim
