#include "net/login_check.h"
#include "tests/support/scripted_fetcher.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

using testing::ScriptedFetcher;
using testing::Silence;

TEST(CheckDeviceLogin, JudgesTheBoxAnswer) {
    const HttpReply ok = SplitReply({"HTTP/1.1 200 OK\r\n\r\n<HTML>state</HTML>", 1});
    const HttpReply refused = SplitReply({"HTTP/1.1 401 Unauthorized\r\n\r\n<HTML>401</HTML>", 1});
    const HttpReply failed = SplitReply({"HTTP/1.1 500 Error\r\n\r\n<HTML>500</HTML>", 1});
    const HttpReply noStatusLine = SplitReply({"<HTML>state</HTML>", 1});
    // What the login window makes of it: accepted, refused, or another answer (both with a page),
    // or no answer.
    enum class Heard { Accepted, Refused, OtherAnswer, NoAnswer };
    const struct {
        const char* name;
        std::string address;
        std::vector<HttpReply> script;
        Verdict verdict;
        Heard heard;
        int calls;
    } cases[] = {
        {"accepted", "10.0.0.7", {ok}, Verdict::Answered, Heard::Accepted, 1},
        {"accepted after silence", "10.0.0.7", {Silence, Silence, ok}, Verdict::Answered, Heard::Accepted, 3},
        {"refused", "10.0.0.7", {refused}, Verdict::LoginRefused, Heard::Refused, 1},
        {"server error", "10.0.0.7", {failed}, Verdict::OtherAnswer, Heard::OtherAnswer, 1},
        {"page without status line", "10.0.0.7", {noStatusLine}, Verdict::OtherAnswer, Heard::OtherAnswer, 1},
        {"no answer", "10.0.0.7", {Silence}, Verdict::NoAnswer, Heard::NoAnswer, 8},
        {"refused without a page",
         "10.0.0.7",
         {SplitReply({"HTTP/1.1 401 Unauthorized\r\n\r\n", 1})},
         Verdict::LoginRefused,
         Heard::NoAnswer,
         8},
        {"no box chosen", "", {ok}, Verdict::NoAnswer, Heard::NoAnswer, 0},
    };
    for (const auto& [name, address, script, verdict, heard, calls] : cases) {
        SCOPED_TRACE(name);
        ScriptedFetcher box(script);

        const LoginCheck check = CheckDeviceLogin({{address}, "admin", "1234"}, box.fetcher());
        EXPECT_EQ(check.verdict, verdict);
        EXPECT_EQ(check.accepted(), heard == Heard::Accepted);
        EXPECT_EQ(check.refused(), heard == Heard::Refused);
        EXPECT_EQ(check.pageCame, heard != Heard::NoAnswer);
        EXPECT_EQ(box.calls(), calls);
        for (const std::string& path : box.paths())
            EXPECT_EQ(path, "/utility_use.htm");
    }
}

} // namespace
} // namespace tessel
