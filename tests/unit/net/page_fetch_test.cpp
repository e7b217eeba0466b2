#include "canned_http_server.h"
#include "net/page_fetch.h"
#include "platform/base64.h"
#include "platform/stop_scope.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stop_token>
#include <thread>

namespace tessel {
namespace {

using testing::CannedHttpServer;
using testing::CannedReply;
using testing::ClosedLoopbackPort;
using namespace std::chrono_literals;

constexpr const char* Loopback = "127.0.0.1";

// The raw reply is text and completion, the expected one header, body and status; the verdict
// stays at its default and is not compared here.
struct SplitCase {
    const char* name;
    RawReply raw;
    HttpReply expected;
};

TEST(SplitReply, MarkerAndStatus) {
    // The first <HTML>, in any case, splits the text: what precedes it is header, and the body
    // starts with the marker itself. Without a marker everything is empty and the status 0, even
    // for a clear 401. With a marker but no readable number after the protocol word the status is
    // 1. The protocol word is looked for in the whole text, so "http/1.0 302" inside a page gives
    // 302.
    const SplitCase cases[] = {
        {"nothing received", {"", 1}, {"", "", 0}},
        {"page",
         {"HTTP/1.1 200 OK\r\nA: b\r\n\r\n<HTML>x</HTML>", 1},
         {"HTTP/1.1 200 OK\r\nA: b\r\n\r\n", "<HTML>x</HTML>", 200}},
        {"marker in any case, body as sent",
         {"HTTP/1.0 200 OK\r\n\r\n<hTmL>Mixed</html>", 1},
         {"HTTP/1.0 200 OK\r\n\r\n", "<hTmL>Mixed</html>", 200}},
        {"no marker whatever the status", {"HTTP/1.1 401 Unauthorized\r\n\r\n", 1}, {"", "", 0}},
        {"HTML tag with attributes is no marker", {"HTTP/1.1 200 OK\r\n\r\n<html lang=en>x", 1}, {"", "", 0}},
        {"no protocol word", {"<HTML>plain</HTML>", 1}, {"", "<HTML>plain</HTML>", 1}},
        {"protocol word without a space", {"HTTP/1.1\r\n\r\n<HTML>", 1}, {"HTTP/1.1\r\n\r\n", "<HTML>", 1}},
        {"no number after the space", {"HTTP/1.1 OK\r\n\r\n<HTML>", 1}, {"HTTP/1.1 OK\r\n\r\n", "<HTML>", 1}},
        {"blanks before the number",
         {"HTTP/1.1  404 Not Found\r\n\r\n<HTML>", 1},
         {"HTTP/1.1  404 Not Found\r\n\r\n", "<HTML>", 404}},
        {"protocol word found anywhere, lower case too",
         {"<HTML>see http/1.0 302 there", 1},
         {"", "<HTML>see http/1.0 302 there", 302}},
        {"first marker splits",
         {"HTTP/1.1 500 E\r\n\r\n<HTML><HTML>", 1},
         {"HTTP/1.1 500 E\r\n\r\n", "<HTML><HTML>", 500}},
    };
    for (const auto& [name, raw, expected] : cases) {
        SCOPED_TRACE(name);
        const HttpReply reply = SplitReply(raw);
        EXPECT_EQ(reply.Header, expected.Header);
        EXPECT_EQ(reply.Body, expected.Body);
        EXPECT_EQ(reply.StatusCode, expected.StatusCode);
    }
}

TEST(ReplyIsComplete, LengthAndChunkedEnd) {
    // Chunk sizes are hexadecimal. "10" announces 16 bytes, but only 9 follow, so the "0" line
    // among them is data and the reply goes on; with size "9" the same bytes are a whole chunk and
    // the later "0" ends the reply. A size of eighteen f digits does not fit into 64 bits and must
    // not wrap around to a small one. A reply with neither length nor chunks is never complete by
    // itself: its end is the close or silence.
    const std::string chunkedHeader = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    const struct {
        const char* name;
        std::string received;
        bool complete;
    } cases[] = {
        {"header not ended", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n", false},
        {"zero length", "HTTP/1.1 401 Unauthorized\r\nContent-Length: 0\r\n\r\n", true},
        {"body short of its length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nabcd", false},
        {"body of its length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nabcde", true},
        {"header name in any case, blanks around", "HTTP/1.1 200 OK\r\ncontent-LENGTH :  3 \r\n\r\nabc",
         true},
        {"status line is not a header", "Content-Length: 0\r\n\r\n", false},
        {"unreadable length", "HTTP/1.1 200 OK\r\nContent-Length: 5x\r\n\r\nabcde", false},
        {"neither length nor chunks", "HTTP/1.1 200 OK\r\nServer: box\r\n\r\n<HTML></HTML>", false},
        {"chunked ended", chunkedHeader + "6\r\n<HTML>\r\n3\r\nabc\r\n0\r\n\r\n", true},
        {"chunked without the closing blank line", chunkedHeader + "6\r\n<HTML>\r\n0\r\n", false},
        {"chunked cut inside a chunk", chunkedHeader + "a\r\n<HTML>", false},
        {"chunk data that looks like the end", chunkedHeader + "10\r\nab\r\n0\r\n\r\n", false},
        {"the same chunk once whole", chunkedHeader + "9\r\nab\r\n0\r\n\r\n\r\n0\r\n\r\n", true},
        {"chunk extension and trailer", chunkedHeader + "3;x=1\r\nabc\r\n0\r\nExpires: 0\r\n\r\n", true},
        {"trailer not ended", chunkedHeader + "0\r\nExpires: 0\r\n", false},
        {"absurd chunk size", chunkedHeader + "ffffffffffffffffff\r\nab", false},
        {"chunked wins over a length",
         "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nTransfer-Encoding: Chunked\r\n\r\n2\r\nab", false},
    };
    for (const auto& [name, received, complete] : cases)
        EXPECT_EQ(ReplyIsComplete(received), complete) << name;
}

// A reply served over loopback, and what FetchDevicePage must make of it.
struct ServedCase {
    std::string name;
    CannedReply reply;
    HttpReply expected;
    // Long by default, so a connection kept open has to be ended by the length or last chunk of
    // the reply, not by silence. The two cases about silence shorten it to 300 ms.
    std::chrono::milliseconds idleTimeout = 20s;
};

// googletest finds this by its name and uses it to show the parameter, which keeps a megabyte of
// page out of the test output.
void PrintTo(const ServedCase& served, std::ostream* out) {
    *out << served.name;
}

std::string MegabytePage() {
    std::string page = "<HTML>";
    // The numbered lines all differ, so a block that is lost, doubled or swapped on the way
    // changes the page. The loop stops at the first line that reaches 1048576 bytes.
    for (size_t i = 0; page.size() < size_t{1024} * 1024; ++i)
        page += "line " + std::to_string(i) + "=\"value\";\r\n";
    return page + "</HTML>";
}

// Announces no length, so a page behind it ends when the box closes or falls silent.
const std::string OkHeader = "HTTP/1.1 200 OK\r\nServer: box\r\n\r\n";
const std::string StatePage = "<HTML>\r\nip_type=\"DHCP CLIENT\";\r\nip=\"10.0.0.7\";\r\n</HTML>";
const std::string ChunkedHeader = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
// Left without the blank line that ends the headers, so a case can add a Content-Length first.
const std::string Unauthorized = "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"box\"\r\n";

std::vector<ServedCase> ServedCases() {
    // Built once, as the same text is served and expected.
    const std::string bigPage = MegabytePage();
    const std::string lengthHeader =
        "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(StatePage.size()) + "\r\n\r\n";
    // The verdict follows the status line even where splitting finds no page: a 401 without HTML
    // has status 0 but LoginRefused. Chunked replies are not decoded; the first size line stays
    // with the header and the others stay in the body. A box that falls silent before its
    // announced length gives CutOff and no page, whereas one that closes at the same point gives
    // Answered with what came.
    return {
        {"Page", {{OkHeader + StatePage}}, {OkHeader, StatePage, 200, Verdict::Answered}},
        {"LowerCaseMarker",
         {{OkHeader + "<html>x</html>"}},
         {OkHeader, "<html>x</html>", 200, Verdict::Answered}},
        {"NoMarker", {{OkHeader + "ip=\"1\";\r\n"}}, {"", "", 0, Verdict::OtherAnswer}},
        {"NoStatusLine", {{StatePage}}, {"", StatePage, 1, Verdict::OtherAnswer}},
        {"UnauthorizedWithoutHtml", {{Unauthorized + "\r\n"}}, {"", "", 0, Verdict::LoginRefused}},
        {"UnauthorizedWithPage",
         {{Unauthorized + "\r\n<HTML>denied</HTML>"}},
         {Unauthorized + "\r\n", "<HTML>denied</HTML>", 401, Verdict::LoginRefused}},
        {"KeepAliveByLength",
         {{lengthHeader, StatePage}, true},
         {lengthHeader, StatePage, 200, Verdict::Answered}},
        {"KeepAliveEmptyUnauthorized",
         {{Unauthorized + "Content-Length: 0\r\n\r\n"}, true},
         {"", "", 0, Verdict::LoginRefused}},
        {"KeepAliveChunked",
         {{ChunkedHeader, "6\r\n<HTML>\r\n", "8\r\nip=\"1\";\n\r\n", "0\r\n\r\n"}, true},
         {ChunkedHeader + "6\r\n", "<HTML>\r\n8\r\nip=\"1\";\n\r\n0\r\n\r\n", 200, Verdict::Answered}},
        {"KeepAliveSilentEnd",
         {{OkHeader + StatePage}, true},
         {OkHeader, StatePage, 200, Verdict::Answered},
         300ms},
        // Silent before the end its header announced: the box never finished the page.
        {"KeepAliveSilentBeforeItsLength",
         {{"HTTP/1.1 200 OK\r\nContent-Length: 9000\r\n\r\n", "<HTML>partial"}, true},
         {"", "", 0, Verdict::CutOff},
         300ms},
        {"ClosedMidReply",
         {{"HTTP/1.1 200 OK\r\nContent-Length: 9000\r\n\r\n", "<HTML>partial"}},
         {"HTTP/1.1 200 OK\r\nContent-Length: 9000\r\n\r\n", "<HTML>partial", 200, Verdict::Answered}},
        {"MegabytePage", {{OkHeader + bigPage}}, {OkHeader, bigPage, 200, Verdict::Answered}},
    };
}

class FetchDevicePageServed : public ::testing::TestWithParam<ServedCase> {};

TEST_P(FetchDevicePageServed, SplitsWhatTheBoxSent) {
    const ServedCase& served = GetParam();
    CannedHttpServer server(served.reply);
    FetchLimits limits;
    limits.port = server.port();
    limits.idleTimeout = served.idleTimeout;

    const HttpReply reply = FetchDevicePage(Loopback, "admin", "1234", "/utility_use.htm", limits);
    // Finish() comes after the fetch, since only then is it settled which side hung up first.
    const auto visit = server.Finish();

    EXPECT_EQ(reply.StatusCode, served.expected.StatusCode);
    EXPECT_EQ(reply.Header, served.expected.Header);
    EXPECT_EQ(reply.Body.size(), served.expected.Body.size());
    // Compared as a truth value, with the size checked before it: EXPECT_EQ would print both pages
    // when they differ.
    EXPECT_TRUE(reply.Body == served.expected.Body);
    EXPECT_EQ(reply.verdict, served.expected.verdict);
    // A box that keeps the connection open must not hold us until it gives up: we hang up first.
    if (served.reply.keepOpen) {
        EXPECT_TRUE(visit.clientHungUpFirst)
            << "still reading after " << CannedHttpServer::KeepOpenBound.count() << " s";
    }
}

// The case names become part of the test names, where googletest takes only letters, digits and
// underscores; hence no blanks in them.
INSTANTIATE_TEST_SUITE_P(Replies, FetchDevicePageServed, ::testing::ValuesIn(ServedCases()),
                         [](const auto& info) { return info.param.name; });

// A SYN or a reply segment lost on a slow link is sent again within OneLossRecovery: a read that
// gave up sooner would lose the whole try to one packet (the state read, the login check).
TEST(FetchDevicePage, DefaultBoundsOutlastOneLostPacket) {
    const FetchLimits limits;
    EXPECT_GE(limits.connectTimeout, OneLossRecovery);
    EXPECT_GE(limits.idleTimeout, OneLossRecovery);
    EXPECT_GE(limits.deadline, limits.connectTimeout + limits.idleTimeout);
}

// The whole request is compared, down to the missing blank after "Host:" and the absent port,
// although the server listens on a port of its own.
TEST(FetchDevicePage, SendsTheRequestBytesExactly) {
    CannedHttpServer server({{OkHeader + StatePage}});
    FetchLimits limits;
    limits.port = server.port();

    FetchDevicePage(Loopback, "admin", "1234", "/utility_use.htm", limits);

    EXPECT_EQ(server.Finish().request, "GET /utility_use.htm HTTP/1.1\r\n"
                                       "Host:127.0.0.1\r\n"
                                       "Connection: Keep-Alive\r\n"
                                       "Authorization: Basic YWRtaW46MTIzNA==\r\n"
                                       "\r\n");
}

TEST(FetchDevicePage, LongCredentialsAndPathGoOutWhole) {
    CannedHttpServer server({{OkHeader + StatePage}});
    FetchLimits limits;
    limits.port = server.port();
    // User, colon and password make 1001 bytes, or 1336 characters in Base64, and the path has
    // 3005. A fixed buffer of a usual size would cut one or the other.
    const std::string user(500, 'u');
    std::string password(500, 'p');
    // A byte above 127 is negative where char is signed, so the encoder has to treat it as
    // unsigned.
    password[0] = '\xe9';
    const std::string path = "/" + std::string(3000, 'a') + ".htm";

    const HttpReply reply = FetchDevicePage(Loopback, user, password, path, limits);

    EXPECT_EQ(reply.StatusCode, 200);
    EXPECT_EQ(reply.Body, StatePage);
    const std::string request = server.Finish().request;
    EXPECT_TRUE(request.starts_with("GET " + path + " HTTP/1.1\r\n"));
    // The search includes the blank line after the value, so a shortened value or a missing end of
    // the headers would not match.
    EXPECT_NE(request.find("\r\nAuthorization: Basic " + Base64Encode(user + ":" + password) + "\r\n\r\n"),
              std::string::npos);
}

// Accepts only lines whose address starts with 127., so an IPv6 entry for localhost does not
// count. Blank lines and lines that start with a comment sign fail the same check, and a file that
// cannot be opened has no lines and gives false.
bool HostsFileNamesLocalhost() {
    std::ifstream hosts("/etc/hosts");
    for (std::string line; std::getline(hosts, line);) {
        std::istringstream words(line);
        std::string address;
        words >> address;
        if (!address.starts_with("127."))
            continue;
        for (std::string name; words >> name;)
            if (name == "localhost")
                return true;
    }
    return false;
}

TEST(FetchDevicePage, ResolvesAHostName) {
    // Only from the hosts file: a name the resolver has to ask for would leave the machine.
    if (!HostsFileNamesLocalhost())
        GTEST_SKIP() << "/etc/hosts does not map localhost to a loopback address";
    CannedHttpServer server({{OkHeader + StatePage}});
    FetchLimits limits;
    limits.port = server.port();

    const HttpReply reply = FetchDevicePage("localhost", "admin", "1234", "/utility_use.htm", limits);

    EXPECT_EQ(reply.StatusCode, 200);
    // The Host header carries the name as the caller gave it, not the address it was resolved to.
    EXPECT_TRUE(server.Finish().request.find("\r\nHost:localhost\r\n") != std::string::npos);
}

TEST(FetchDevicePage, NothingListeningGivesNoReply) {
    const ClosedLoopbackPort closed;
    FetchLimits limits;
    limits.port = closed.port();

    const RawReply raw = HttpGetWithBasicAuth(Loopback, "admin", "1234", "/utility_use.htm", limits);
    // -1 stands for a read that did not complete. Splitting such a reply gives status 0 and empty
    // texts, so callers of FetchDevicePage need no separate error path.
    EXPECT_EQ(raw.completion, -1);
    EXPECT_EQ(raw.text, "");

    const HttpReply reply = FetchDevicePage(Loopback, "admin", "1234", "/utility_use.htm", limits);
    EXPECT_EQ(reply.StatusCode, 0);
    EXPECT_EQ(reply.Header, "");
    EXPECT_EQ(reply.Body, "");
}

TEST(FetchDevicePage, EmptyHostGivesNoReply) {
    // An empty host ends like a port where nobody listens. The default limits will do, because
    // there is nothing to connect to.
    const RawReply raw = HttpGetWithBasicAuth("", "admin", "1234", "/utility_use.htm");
    EXPECT_EQ(raw.completion, -1);
    EXPECT_EQ(raw.text, "");
}

TEST(HttpGetWithBasicAuth, HangUpWithoutReplyStillCompletes) {
    CannedHttpServer server({});
    FetchLimits limits;
    limits.port = server.port();

    const RawReply raw = HttpGetWithBasicAuth(Loopback, "admin", "1234", "/utility_use.htm", limits);

    // A close by the box is a regular end, so the read counts as complete even with no bytes
    // received. That tells it from a refused connection, which has the same empty text.
    EXPECT_EQ(raw.completion, 1);
    EXPECT_EQ(raw.text, "");
    EXPECT_EQ(SplitReply(raw).StatusCode, 0);
}

// A box that drips its reply never falls silent for the idle time-out; the deadline cuts it off,
// and what came by then is no page.
TEST(HttpGetWithBasicAuth, ADrippingBoxIsCutOffAtTheDeadline) {
    CannedReply reply;
    // The first piece already holds a status line and the marker, so the part received by the
    // deadline would pass for a page if it were handed on.
    reply.pieces = {"HTTP/1.1 200 OK\r\n\r\n<HTML>"};
    constexpr size_t DrippedBytes = 300; // three seconds at the server's pace
    reply.pieces.insert(reply.pieces.end(), DrippedBytes, "x");
    CannedHttpServer server(reply);
    FetchLimits limits;
    limits.port = server.port();
    // Far below the three seconds the drip lasts, so the read cannot reach the end of the reply
    // first.
    limits.deadline = std::chrono::milliseconds(200);

    const RawReply raw = HttpGetWithBasicAuth(Loopback, "admin", "1234", "/utility_use.htm", limits);

    EXPECT_EQ(raw.completion, -1);
    EXPECT_EQ(raw.text, "");
    const HttpReply split = SplitReply(raw);
    EXPECT_EQ(split.StatusCode, 0);
    // The reason of the cut passes through SplitReply, although the text is gone and the status is
    // 0.
    EXPECT_EQ(split.verdict, Verdict::CutOff);
}

// Escape on a waiting window: the read ends at once, its socket closed, and says it was cancelled.
TEST(HttpGetWithBasicAuth, ACancelledWaitEndsTheRead) {
    // Sends nothing and stays open, so the read has nothing to end it but the cancel or its own
    // limits.
    CannedHttpServer server({{}, true});
    FetchLimits limits;
    limits.port = server.port();
    std::stop_source stop;
    std::thread user([&stop] {
        // Gives the read time to connect and start waiting, so that the stop meets it in the
        // middle.
        std::this_thread::sleep_for(100ms);
        stop.request_stop();
    });

    // Declared outside the block so that the result outlives the scope, whose end the last check
    // depends on.
    RawReply raw;
    {
        const StopScope scope(stop.get_token());
        raw = HttpGetWithBasicAuth(Loopback, "admin", "1234", "/utility_use.htm", limits);
    }
    // The thread uses stop by reference, so it has to finish before stop goes away.
    user.join();

    EXPECT_EQ(raw.verdict, Verdict::Cancelled);
    EXPECT_EQ(raw.text, "");
    EXPECT_TRUE(server.Finish().clientHungUpFirst);
    // The source still has its stop requested; false here means that its token is no longer in
    // force, so later reads do not start out cancelled.
    EXPECT_FALSE(StopRequested()) << "the scope ended with the wait";
}

// A box that streams without end must not fill the memory: past the limit there is no reply.
TEST(HttpGetWithBasicAuth, AReplyOverTheSizeLimitGivesNoReply) {
    // With 25 bytes of header and marker the first reply has 1025 bytes and passes. The second has
    // a body of 71680, over the limit of 65536, and must come back with no text instead of a page
    // cut at the limit.
    const struct {
        size_t bodyBytes;
        int completion;
    } cases[] = {{1000, 1}, {size_t{70} * 1024, -1}};
    for (const auto& [bodyBytes, completion] : cases) {
        SCOPED_TRACE(bodyBytes);
        // The server closes after the reply, which is what completes the short one, as its header
        // gives no length.
        CannedHttpServer server({{"HTTP/1.0 200 OK\r\n\r\n<HTML>" + std::string(bodyBytes, 'x')}, false});
        FetchLimits limits;
        limits.port = server.port();
        limits.maxReplyBytes = size_t{64} * 1024;

        const RawReply raw = HttpGetWithBasicAuth(Loopback, "admin", "1234", "/utility_use.htm", limits);

        EXPECT_EQ(raw.completion, completion) << bodyBytes;
        // Compares two truth values: the text has to be empty exactly when the read did not
        // complete.
        EXPECT_EQ(raw.text.empty(), completion < 0) << bodyBytes;
        EXPECT_EQ(SplitReply(raw).verdict, completion < 0 ? Verdict::CutOff : Verdict::Answered);
    }
}

} // namespace
} // namespace tessel
