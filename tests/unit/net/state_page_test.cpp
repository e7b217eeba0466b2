#include "net/state_page.h"
#include "platform/stop_scope.h"
#include "tests/support/scripted_fetcher.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

using testing::ScriptedFetcher;
using testing::Silence;

// The key is passed with its equals sign and opening quote, and it matches only where no longer
// name runs into it: ip=" is skipped inside gateway_ip=" and wan2ip=". The value ends at a quote
// and semicolon that stand before a line end or the end of the text. So s="x";y";z"; gives
// x";y";z, because the earlier quotes and semicolons are followed by more text on the same line.
TEST(ExtractQuotedValue, FindsTheValueOfItsKey) {
    // Kept in one variable because it is both part of a page and the value expected back. Its own
    // quotes must not end the value early.
    const std::string allowShare =
        "<option value=\"PUBLIC\">PUBLIC</option><option value=\"USB\">USB</option>";
    const struct {
        const char* name;
        std::string page;
        const char* key;
        // An empty string is expected for an empty value, a missing key and a value without an end
        // alike, so a caller cannot tell these apart from the result.
        std::string value;
    } cases[] = {
        {"value with a blank", "<HTML>\r\nip_type=\"DHCP CLIENT\";\r\n", "ip_type=\"", "DHCP CLIENT"},
        {"key at the start of the text", "ip=\"10.0.0.7\";\r\n", "ip=\"", "10.0.0.7"},
        {"longer name ending in the key stands earlier", "gateway_ip=\"10.0.0.1\";\r\nip=\"10.0.0.7\";\r\n",
         "ip=\"", "10.0.0.7"},
        {"name with a digit before the key", "wan2ip=\"1\";\r\nip=\"2\";\r\n", "ip=\"", "2"},
        {"key after a blank", "<x> ip=\"3\";\r\n", "ip=\"", "3"},
        {"only a longer name has it", "gateway_ip=\"10.0.0.1\";\r\n", "ip=\"", ""},
        {"first of two", "a=\"1\";\r\na=\"2\";\r\n", "a=\"", "1"},
        {"line ended by a lone LF", "a=\"1\";\nb=\"2\";\r\n", "a=\"", "1"},
        {"line after a lone LF", "a=\"1\";\nb=\"2\";\nc=\"3\";\n", "b=\"", "2"},
        {"last line without a line end", "a=\"1\";\r\nb=\"2\";", "b=\"", "2"},
        {"quotes and semicolons inside", "s=\"x\";y\";z\";\r\n", "s=\"", "x\";y\";z"},
        {"HTML inside the value", "allow_share=\"" + allowShare + "\";\r\nip=\"1\";\r\n", "allow_share=\"",
         allowShare},
        {"a lone CR does not end a line", "a=\"1\";\rb=\"2\";\r\n", "a=\"", "1\";\rb=\"2"},
        {"empty value", "a=\"\";\r\nb=\"2\";\r\n", "a=\"", ""},
        {"missing key", "a=\"1\";\r\n", "b=\"", ""},
        {"no end of value", "a=\"1\"\r\nb=\"2\"\r\n", "a=\"", ""},
        {"empty page", "", "a=\"", ""},
    };
    for (const auto& [name, page, key, value] : cases)
        EXPECT_EQ(ExtractQuotedValue(page, key), value) << name;
}

// Pages whose keys stand in the ways the reader must tell apart: the one-pass reader gives every
// name the value the reader of one key gives it.
TEST(QuotedValues, GivesEveryNameTheValueOfTheOneKeyReader) {
    // No expected values are written here. A new page needs only the awkward text, since the
    // reader of one key supplies the answer.
    const std::string pages[] = {
        "<HTML>\r\nip_type=\"DHCP CLIENT\";\r\nip=\"10.0.0.7\";\r\n",
        "gateway_ip=\"10.0.0.1\";\r\nip=\"10.0.0.7\";\r\nwan2ip=\"1\";\r\n",
        "a=\"1\";\r\na=\"2\";\r\nb=\"3\";\nc=\"4\";",
        "s=\"x\";y\";z\";\r\nt=\"u=\"v\";\r\n",
        "a=\"1\";\rb=\"2\";\r\n<x> c=\"3\";\r\n",
        "a=\"\";\r\nb=\";\r\nc=\"\";\";\n",
        "a=\"1\"\r\nb=\"2\"\r\n",
        "first=\"no end\r\nsecond=\"2\";\r\nfirst=\"again\";\r\n",
        "=\"x\";\r\n==\"y\";\r\n\"=\"z\";\r\nk=\"=\"\";\r\n",
        "disk_idle_value=\"30\";\";\r\ndisk_fix_enable=\"DISABLE\";\r\n",
        "",
    };
    // Names that a page lacks are looked up as well, so the answer for a missing name is compared
    // too; x stands on none of the pages as a key.
    const std::vector<std::string> names = {
        "a", "b", "c",     "ip",     "ip_type", "gateway_ip",      "wan2ip",          "s",
        "t", "u", "first", "second", "k",       "disk_idle_value", "disk_fix_enable", "x"};
    for (const std::string& page : pages) {
        const QuotedValues values(page);
        // The one-pass reader takes the bare name, while the reader of one key needs the equals
        // sign and opening quote added.
        for (const std::string& name : names)
            EXPECT_EQ(values.value(name), ExtractQuotedValue(page, name + "=\"")) << page << " / " << name;
    }
}

TEST(QuotedValues, ReadsAPageOfManyKeys) {
    std::string page = "<HTML>\r\n";
    constexpr int Keys = 20000;
    for (int key = 0; key < Keys; ++key)
        page += "key" + std::to_string(key) + "=\"value " + std::to_string(key) + "\";\r\n";
    // A second key7 at the very end must lose to the first, so the loop below still expects "value
    // 7" for it.
    page += "key7=\"later\";\r\n";
    const QuotedValues values(page);
    // ASSERT stops at the first wrong key; EXPECT could print thousands of failures for one fault.
    for (int key = 0; key < Keys; ++key)
        ASSERT_EQ(values.value("key" + std::to_string(key)), "value " + std::to_string(key)) << key;
    // The keys written run from 0 to 19999, so key20000 is the first one the page does not have.
    EXPECT_EQ(values.value("key" + std::to_string(Keys)), "");
}

// The result holds the value attributes, not the labels between the tags. An empty attribute still
// counts as an entry. An attribute that is never closed stops the walk but keeps what was found
// before it: A stays, B is dropped.
TEST(OptionListValues, WalksTheEntries) {
    const struct {
        const char* name;
        std::string list;
        std::vector<std::string> values;
    } cases[] = {
        {"entries in order",
         "<option value=\"PUBLIC\">PUBLIC</option><option value=\"USB1\">USB1</option>"
         "<option value=\"Backup\">Backup</option>",
         {"PUBLIC", "USB1", "Backup"}},
        {"empty list", "", {}},
        {"no entry", "<select></select>", {}},
        {"entry without an end ends the walk",
         "<option value=\"A\">A</option><option value=\"B>B</option>",
         {"A"}},
        {"empty entry", "<option value=\"\"></option><option value=\"C\">", {"", "C"}},
        {"UTF-8 names kept as bytes",
         "<option value=\"Fotos \xc3\x9c\">x</option><option value=\"\xe5\x86\x99\xe7\x9c\x9f\">y</option>",
         {"Fotos \xc3\x9c", "\xe5\x86\x99\xe7\x9c\x9f"}},
    };
    for (const auto& [name, list, values] : cases)
        EXPECT_EQ(OptionListValues(list), values) << name;
}

const DeviceCredentials Box{{"10.0.0.7"}, "admin", "1234"};
// The replies list the header text, the body, the status code and, where given, a verdict.
const HttpReply OkPage{"HTTP/1.1 200 OK\r\n\r\n", "<HTML>ip=\"10.0.0.7\";\r\n</HTML>", 200};
const HttpReply RefusedPage{"HTTP/1.1 401 Unauthorized\r\n\r\n", "<HTML>401</HTML>", 401};
const HttpReply ErrorPage{"HTTP/1.1 500 Error\r\n\r\n", "<HTML>500</HTML>", 500};
// Status and body are both empty here, so the verdict is what marks the reply as one that broke
// off.
const HttpReply CutOff{"", "", 0, Verdict::CutOff};

TEST(ReadUtilityPage, RetriesAndReports) {
    const struct {
        const char* name;
        std::vector<HttpReply> script;
        int calls;
        int reports;
        std::string body;
    } cases[] = {
        {"no answer", {Silence}, 8, 1, ""},
        {"answer on the third try", {Silence, Silence, OkPage}, 3, 0, OkPage.Body},
        {"state page", {OkPage}, 1, 0, OkPage.Body},
        {"refused with a page", {RefusedPage}, 1, 1, RefusedPage.Body},
        {"error page", {ErrorPage}, 1, 1, ErrorPage.Body},
        // A box that started the page and never finished it is not asked again.
        {"cut off", {CutOff, OkPage}, 1, 1, ""},
    };
    for (const auto& [name, script, calls, reports, body] : cases) {
        SCOPED_TRACE(name);
        ScriptedFetcher box(script);
        int reported = 0;

        const std::string page = ReadUtilityPage(
            Box, [&reported] { ++reported; }, box.fetcher());

        EXPECT_EQ(box.calls(), calls);
        EXPECT_EQ(reported, reports);
        EXPECT_EQ(page, body);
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
    // Both tries are recorded, which shows that the second one asks for the same path as the
    // first.
    EXPECT_EQ(box.paths(), (std::vector<std::string>{"/any.htm", "/any.htm"}));
}

TEST(FetchWithRetries, AReadWithoutPauseFirstKeepsEveryTry) {
    const struct {
        std::vector<HttpReply> script;
        int calls;
    } cases[] = {{{Silence}, 8}, {{Silence, Silence, OkPage}, 3}, {{RefusedPage}, 1}};
    // Both ways of starting run through the same table, so leaving out the first pause must not
    // cost or add a try: a silent box gets eight calls either way.
    for (const FirstTry firstTry : {FirstTry::AfterPause, FirstTry::AtOnce}) {
        for (const auto& [script, calls] : cases) {
            ScriptedFetcher box(script);
            const HttpReply reply = FetchWithRetries(Box, UtilityPagePath, box.fetcher(), firstTry);
            EXPECT_EQ(box.calls(), calls);
            // Each script ends with the reply that should settle the read, so its last entry gives
            // the expected status.
            EXPECT_EQ(reply.StatusCode, script.back().StatusCode);
        }
    }
}

// The user cancelled the wait: no try is sent after it, and no "Connection Fail" is told.
TEST(ReadUtilityPage, ACancelledWaitSendsNoFurtherTryAndTellsNothing) {
    std::stop_source stop;
    ScriptedFetcher box({Silence});
    // Lets the first try finish and asks for the stop before handing back its reply. The
    // cancellation is then already in place when the retry loop would go on to its second try.
    const PageFetcher cancelAfterFirstTry = [&](const DeviceCredentials& credentials,
                                                const std::string& path) {
        HttpReply reply = box.fetcher()(credentials, path);
        stop.request_stop();
        return reply;
    };
    int reported = 0;

    // Neither read takes a stop token as an argument; the scope is what makes it known to them, so
    // it has to outlive both calls.
    const StopScope scope(stop.get_token());
    const HttpReply reply = FetchWithRetries(Box, UtilityPagePath, cancelAfterFirstTry);
    // This read starts with the stop already requested, so not even its first try may go out.
    const std::string page = ReadUtilityPage(
        Box, [&reported] { ++reported; }, cancelAfterFirstTry);

    EXPECT_EQ(reply.verdict, Verdict::Cancelled);
    // The single call belongs to the first read; the count covers both reads.
    EXPECT_EQ(box.calls(), 1);
    EXPECT_EQ(page, "");
    EXPECT_EQ(reported, 0);
}

} // namespace
} // namespace tessel
