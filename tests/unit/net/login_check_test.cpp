/*
 * Feeds CheckDeviceLogin scripted replies and checks its judgement and how often it asked. Silence
 * is asked again, up to eight requests; a reply with a page settles the matter at once, whatever
 * its status.
 */
#include "net/login_check.h"
#include "tests/support/scripted_fetcher.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

using testing::ScriptedFetcher;
using testing::Silence;

TEST(CheckDeviceLogin, JudgesTheBoxAnswer) {
    const HttpReply ok{"HTTP/1.1 200 OK\r\n\r\n", "<HTML>state</HTML>", 200};
    const HttpReply refused{"HTTP/1.1 401 Unauthorized\r\n\r\n", "<HTML>401</HTML>", 401};
    const HttpReply failed{"HTTP/1.1 500 Error\r\n\r\n", "<HTML>500</HTML>", 500};
    // 1 is the status SplitReply gives to a page without a status line, so it is no success.
    const HttpReply noStatusLine{"", "<HTML>state</HTML>", 1};
    const struct {
        const char* name;
        std::string address;
        std::vector<HttpReply> script;
        LoginResult result;
        // A 401 without a page counts as silence: SplitReply leaves status 0, so it takes eight
        // requests and ends as NoAnswer, not Refused. Without an address nothing is asked.
        int calls;
    } cases[] = {
        {"accepted", "10.0.0.7", {ok}, LoginResult::Accepted, 1},
        {"accepted after silence", "10.0.0.7", {Silence, Silence, ok}, LoginResult::Accepted, 3},
        {"refused", "10.0.0.7", {refused}, LoginResult::Refused, 1},
        {"server error", "10.0.0.7", {failed}, LoginResult::OtherStatus, 1},
        {"page without status line", "10.0.0.7", {noStatusLine}, LoginResult::OtherStatus, 1},
        {"no answer", "10.0.0.7", {Silence}, LoginResult::NoAnswer, 8},
        {"refused without a page",
         "10.0.0.7",
         {SplitReply({"HTTP/1.1 401 Unauthorized\r\n\r\n", 1})},
         LoginResult::NoAnswer,
         8},
        {"no box chosen", "", {ok}, LoginResult::NoAnswer, 0},
    };
    for (const auto& [name, address, script, result, calls] : cases) {
        SCOPED_TRACE(name);
        ScriptedFetcher box(script);

        EXPECT_EQ(CheckDeviceLogin({address, "admin", "1234"}, box.fetcher()).result, result);
        EXPECT_EQ(box.calls(), calls);
        // Each repetition must ask for the same page.
        for (const std::string& path : box.paths())
            EXPECT_EQ(path, "/utility_use.htm");
    }
}

} // namespace
} // namespace tessel
