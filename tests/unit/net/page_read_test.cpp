#include "net/page_read.h"
#include "platform/stop_scope.h"
#include "tests/support/scripted_fetcher.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

using testing::ScriptedFetcher;
using testing::Silence;

const DeviceCredentials Box{{"10.0.0.7"}, "admin", "1234"};
const HttpReply OkPage{"HTTP/1.1 200 OK\r\n\r\n", "<HTML>ip=\"10.0.0.7\";\r\n</HTML>", 200};
const HttpReply RefusedPage{"HTTP/1.1 401 Unauthorized\r\n\r\n", "<HTML>401</HTML>", 401};
const HttpReply ErrorPage{"HTTP/1.1 500 Error\r\n\r\n", "<HTML>500</HTML>", 500};
const HttpReply CutOff{"", "", 0, Verdict::CutOff};

// The read of the state page as the windows and the command line do it: the tries, then whether
// "Connection Fail" is due (the page was not read), and the body, an error page's too.
TEST(FetchWithRetries, ReadsTheStatePageAndTellsWhetherItWasRead) {
    const struct {
        const char* name;
        std::vector<HttpReply> script;
        int calls;
        bool read;
        std::string body;
    } cases[] = {
        {"no answer", {Silence}, 8, false, ""},
        {"answer on the third try", {Silence, Silence, OkPage}, 3, true, OkPage.Body},
        {"state page", {OkPage}, 1, true, OkPage.Body},
        {"refused with a page", {RefusedPage}, 1, false, RefusedPage.Body},
        {"error page", {ErrorPage}, 1, false, ErrorPage.Body},
        // A box that started the page and never finished it is not asked again.
        {"cut off", {CutOff, OkPage}, 1, false, ""},
    };
    for (const auto& [name, script, calls, read, body] : cases) {
        SCOPED_TRACE(name);
        ScriptedFetcher box(script);

        const HttpReply reply = FetchWithRetries(Box, UtilityPagePath, box.fetcher());

        EXPECT_EQ(box.calls(), calls);
        EXPECT_EQ(PageWasRead(reply), read);
        EXPECT_EQ(reply.Body, body);
        EXPECT_EQ(box.paths().back(), "/utility_use.htm");
        EXPECT_EQ(box.lastCredentials().endpoint.address, Box.endpoint.address);
        EXPECT_EQ(box.lastCredentials().user, Box.user);
        EXPECT_EQ(box.lastCredentials().password, Box.password);
    }
}

TEST(FetchWithRetries, StopsAtAStatusWithoutBody) {
    // A status alone is an answer too; only silence is worth asking again.
    ScriptedFetcher box({Silence, HttpReply{"", "", 1}});

    const HttpReply reply = FetchWithRetries(Box, "/any.htm", box.fetcher());

    EXPECT_EQ(box.calls(), 2);
    EXPECT_EQ(reply.StatusCode, 1);
    EXPECT_EQ(box.paths(), (std::vector<std::string>{"/any.htm", "/any.htm"}));
}

TEST(FetchWithRetries, AReadWithoutPauseFirstKeepsEveryTry) {
    const struct {
        std::vector<HttpReply> script;
        int calls;
    } cases[] = {{{Silence}, 8}, {{Silence, Silence, OkPage}, 3}, {{RefusedPage}, 1}};
    for (const FirstTry firstTry : {FirstTry::AfterPause, FirstTry::AtOnce}) {
        for (const auto& [script, calls] : cases) {
            ScriptedFetcher box(script);
            const HttpReply reply = FetchWithRetries(Box, UtilityPagePath, box.fetcher(), firstTry);
            EXPECT_EQ(box.calls(), calls);
            EXPECT_EQ(reply.StatusCode, script.back().StatusCode);
        }
    }
}

// The user cancelled the wait: no try is sent after it, and the reply says so, which is what keeps
// its readers from telling "Connection Fail".
TEST(FetchWithRetries, ACancelledWaitSendsNoFurtherTry) {
    std::stop_source stop;
    ScriptedFetcher box({Silence});
    const PageFetcher cancelAfterFirstTry = [&](const DeviceCredentials& credentials,
                                                const std::string& path) {
        HttpReply reply = box.fetcher()(credentials, path);
        stop.request_stop();
        return reply;
    };

    const StopScope scope(stop.get_token());
    const HttpReply reply = FetchWithRetries(Box, UtilityPagePath, cancelAfterFirstTry);
    const HttpReply again = FetchWithRetries(Box, UtilityPagePath, cancelAfterFirstTry);

    EXPECT_EQ(reply.verdict, Verdict::Cancelled);
    EXPECT_EQ(box.calls(), 1);
    EXPECT_EQ(again.verdict, Verdict::Cancelled);
    EXPECT_EQ(again.Body, "");
    EXPECT_FALSE(PageWasRead(again));
}

} // namespace
} // namespace tessel
