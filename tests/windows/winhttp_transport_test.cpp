// The WinHTTP clients against a simulated box and against a scripted loopback server, under Wine.
// winhttp_transport_test.sh starts the boxes and names them in the environment; without them the
// tests of the box are skipped.
#include "platform/stop_scope.h"
#include "platform/windows/winhttp_command_transport.h"
#include "platform/windows/winhttp_upload_transport.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace tessel {
namespace {

using Outcome = UploadResult::Outcome;

// An unset variable reads as an empty string, so callers test for emptiness alone. The null check
// is needed because a std::string must not be built from a null pointer.
std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The boxes of the test script: one that answers, one that cuts uploads of images over a
// kilobyte, and an address where nothing listens.
struct Boxes {
    // The environment is read anew for each Boxes a test creates. An empty member means the script
    // did not provide that value.
    std::string box = Variable("TESSEL_TEST_BOX");
    std::string cuttingBox = Variable("TESSEL_TEST_CUTTING_BOX");
    std::string absent = Variable("TESSEL_TEST_ABSENT");
    std::string password = Variable("TESSEL_SIM_PASSWORD");
    std::string requestLog = Variable("TESSEL_TEST_REQUEST_LOG");
    std::string image = Variable("TESSEL_TEST_IMAGE");
    std::string imageSha256 = Variable("TESSEL_TEST_IMAGE_SHA256");
    // The password, the image and its hash are not required here, so a test that uploads the image
    // must check that one for itself as well.
    bool given() const {
        return !box.empty() && !cuttingBox.empty() && !absent.empty() && !requestLog.empty();
    }
};

// A log that cannot be opened gives no lines rather than an error, so a test notices it only
// through a count or a line it expects.
std::vector<std::string> LogLines(const std::string& path) {
    std::ifstream log(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);)
        lines.push_back(line);
    return lines;
}

// The search resumes one character after each match, so overlapping matches count separately:
// three line ends in a row hold the blank-line mark twice, at 0 and at 2. The header blocks
// counted with it must therefore have nothing but text between their ends.
size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The closing part must come last, after the fields and the file. A file that cannot be appended
// marks the test as failed but does not stop it, so the caller still gets a body, then without its
// image.
THttpDataStream UploadBody(const std::string& image) {
    THttpDataStream body;
    body.AppendField("redirect", "man_firm.htm");
    body.AppendField("failure", "fail.htm");
    body.AppendField("type", "file_upload");
    EXPECT_EQ(body.AppendFilePart("filename", image, "application/octet-stream"),
              THttpDataStream::FileOutcome::Appended);
    body.AppendClosing();
    return body;
}

// A loopback server on an ephemeral port that answers each connection with the next of its
// replies and closes it; a reply of nullopt answers nothing and waits for the client to hang up.
// It waits for connections until the test is done with it, so a client slow to start under Wine
// still finds it; every other wait is bounded, so a client that misbehaves fails a test instead
// of holding it.
class ScriptedServer final {
  public:
    explicit ScriptedServer(std::vector<std::optional<std::string>> replies) : m_replies(std::move(replies)) {
        WSADATA data{};
        WSAStartup(MAKEWORD(2, 2), &data);
        // The socket is bound and listening and its port known before the constructor returns, so
        // a test can hand out endpoint() at once.
        m_listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int length = sizeof address;
        bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // The system completes connections from this queue before accept is called. A server
        // without replies therefore still lets a client connect and then stay unanswered, which
        // the test of the silent box needs.
        listen(m_listener, 8);
        // A client may give up before its connection is taken; a blocking accept would then wait
        // for the next connection, which never comes.
        u_long nonBlocking = 1;
        ioctlsocket(m_listener, FIONBIO, &nonBlocking);
        // The address was bound with port 0, which leaves the choice to the system; only now can
        // the chosen port be read back.
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        // Started last, because serve() uses the listener and the replies without a lock.
        m_thread = std::thread([this] { serve(); });
    }
    // A test that leaves early through an ASSERT still ends the thread here; a std::thread
    // destroyed while joinable would terminate the program. After an explicit finish() this second
    // call does nothing more.
    ~ScriptedServer() { finish(); }
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    BoxEndpoint endpoint() const { return {"127.0.0.1", m_port}; }
    std::string url(const std::string& path) const { return endpoint().url(path); }
    // The requests as received, once every reply went out or the client is done.
    const std::vector<std::string>& finish() {
        // The flag goes up before the join, or a thread still waiting for a client that never
        // comes would not end. The socket is closed only after the join, since the thread uses it
        // until then. The join also makes m_requests readable without a lock. The returned
        // reference lasts as long as the server.
        m_finishing = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_listener != INVALID_SOCKET)
            closesocket(m_listener);
        // Marks the socket as closed, so that the destructor's call does not close the same handle
        // twice.
        m_listener = INVALID_SOCKET;
        return m_requests;
    }

  private:
    static constexpr auto ReadWait = std::chrono::seconds(5);
    static constexpr auto FinishCheck = std::chrono::milliseconds(100);

    // A timeout and an error of select both give false. A listening socket is readable when a
    // connection is pending, a connected one also when its peer has closed, in which case recv
    // returns at once. The wait is split into seconds and microseconds: FinishCheck becomes 0 and
    // 100000, ReadWait 5 and 0.
    static bool Readable(SOCKET socket, std::chrono::microseconds wait) {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(socket, &set);
        timeval time{long(wait.count() / 1000000), long(wait.count() % 1000000)};
        return select(0, &set, nullptr, nullptr, &time) == 1;
    }

    // Until the header and the body its Content-Length announces are in, or the client stops.
    static std::string ReadRequest(SOCKET client, bool untilClosed) {
        // The five seconds bound each silence, not the whole request: a client that keeps sending
        // is read on. Whatever has arrived by a timeout, an error or a close is returned, so a
        // request may be partial or empty.
        std::string request;
        char buffer[8192];
        while (Readable(client, ReadWait)) {
            const int count = recv(client, buffer, sizeof buffer, 0);
            if (count <= 0)
                break;
            request.append(buffer, size_t(count));
            const size_t end = request.find("\r\n\r\n");
            // With untilClosed a complete request does not end the loop. The connection is then
            // held without an answer until the client closes it or stays silent for ReadWait.
            if (untilClosed || end == std::string::npos)
                continue;
            // A match beyond the end of the header belongs to the body and is ignored. The number
            // starts 18 characters on, the length of the line end, the header's name and the space
            // after its colon. Without the header, as with a GET, the body counts as 0 bytes.
            const size_t length = request.find("\r\nContent-Length: ");
            const size_t body =
                length == std::string::npos || length > end
                    ? 0
                    : std::stoul(request.substr(length + 18, request.find("\r\n", length + 2)));
            // The 4 is the blank line between header and body. With the header ending at 200 and a
            // body of 10 bytes, the request is complete at 214.
            if (request.size() >= end + 4 + body)
                break;
        }
        return request;
    }

    // The wait is cut into slices of FinishCheck so that the flag is seen soon: with no client in
    // sight, finish() is held up for about 100 ms at most. The flag is looked at first, so once it
    // is set a pending connection is no longer taken.
    bool awaitConnection() const {
        while (!m_finishing) {
            if (Readable(m_listener, FinishCheck))
                return true;
        }
        return false;
    }

    // Each reply uses up one connection, and each connection taken adds exactly one entry to
    // m_requests, even when nothing was read. Tests rely on this to match requests to replies by
    // index.
    void serve() {
        for (const std::optional<std::string>& reply : m_replies) {
            SOCKET client = INVALID_SOCKET;
            // A connection can vanish between select and accept; the non-blocking accept then
            // fails, and the same reply waits for the next connection.
            while (client == INVALID_SOCKET) {
                if (!awaitConnection())
                    return;
                client = accept(m_listener, nullptr, nullptr);
            }
            // An accepted socket takes over the listener's non-blocking mode. It is set back so
            // that send waits until the whole reply is handed over.
            u_long blocking = 0;
            ioctlsocket(client, FIONBIO, &blocking);
            // Only a reply of nullopt reads until the client closes. An empty string is a reply
            // too: the request is read to its end, nothing is sent and the connection is closed.
            m_requests.push_back(ReadRequest(client, !reply));
            if (reply)
                send(client, reply->data(), int(reply->size()), 0);
            shutdown(client, SD_SEND);
            closesocket(client);
        }
    }

    std::vector<std::optional<std::string>> m_replies;
    std::vector<std::string> m_requests;
    SOCKET m_listener = INVALID_SOCKET;
    unsigned short m_port = 0;
    // Written by the test's thread and read by the server's without a lock, hence atomic.
    std::atomic<bool> m_finishing{false};
    std::thread m_thread;
};

// A call that never returned would hold the whole test program: it runs on a thread of its own,
// and one still waiting after a minute is given up and left behind.
template <class Result> std::optional<Result> WithinAMinute(std::function<Result()> call) {
    // The promise is shared with the detached thread because that thread may still use it after
    // this function has given up. For the same reason the call must own what it uses, capturing by
    // copy and not by reference. It must not throw either: an exception leaving the thread would
    // end the program.
    auto promise = std::make_shared<std::promise<Result>>();
    std::future<Result> result = promise->get_future();
    std::thread([promise, call = std::move(call)] { promise->set_value(call()); }).detach();
    if (result.wait_for(std::chrono::minutes(1)) != std::future_status::ready)
        return std::nullopt;
    return result.get();
}

// The length of 0 tells the client that no body follows, so it can go on to the location at once,
// over a new connection.
std::string Redirect(const std::string& location) {
    return "HTTP/1.1 302 Found\r\nLocation: " + location +
           "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

TEST(WinHttpCommandTransport, KeepsTheHeadersOfEveryReplyAndFollowsAtMostFiveRedirects) {
    const std::string page = "HTTP/1.1 200 OK\r\nContent-Length: 4\r\nConnection: close\r\n\r\nPAGE";
    const struct {
        const char* name;
        int redirects;
        long status;
        bool failed;
    } cases[] = {
        {"no redirect", 0, 200, false},
        {"three redirects", 3, 200, false},
        {"five redirects", 5, 200, false},
        {"six redirects", 6, 302, true},
    };
    // The limit lies between the last two cases. Five redirects end on the page with status 200;
    // of six, the sixth is not followed, so its 302 is the final status and the transfer counts as
    // failed.
    for (const auto& c : cases) {
        std::vector<std::optional<std::string>> replies;
        // Relative and absolute locations alternate: step1, /step2, step3 and so on. Only the
        // first is resolved inside /dir/; from /step2 onwards the folder is the root, so step3
        // becomes /step3.
        for (int i = 0; i < c.redirects; ++i)
            replies.emplace_back(
                Redirect(i % 2 ? "/step" + std::to_string(i + 1) : "step" + std::to_string(i + 1)));
        if (c.redirects <= 5)
            replies.emplace_back(page);
        ScriptedServer server(replies);
        const CommandReply reply = WinHttpCommandTransport().get(
            {server.endpoint(), "admin", "pw"}, "/dir/cmd.cgi?a=%41&b=1", "http://box/id.htm");
        const std::vector<std::string>& requests = server.finish();
        EXPECT_EQ(reply.status, c.status) << c.name;
        EXPECT_EQ(reply.transferFailed, c.failed) << c.name;
        EXPECT_TRUE(reply.connected) << c.name;
        EXPECT_EQ(Count(reply.headers, "HTTP/1.1 302 Found\r\n"), size_t(std::min(c.redirects, 6))) << c.name;
        EXPECT_EQ(Count(reply.headers, "HTTP/1.1 200 OK\r\n"), c.redirects <= 5 ? 1u : 0u) << c.name;
        // One blank line per reply: the header blocks of all replies are kept one after another.
        EXPECT_EQ(Count(reply.headers, "\r\n\r\n"), replies.size()) << reply.headers;
        ASSERT_EQ(requests.size(), replies.size()) << c.name;
        // The escape %41 must reach the box as written, neither decoded nor escaped again.
        EXPECT_EQ(requests[0].rfind("GET /dir/cmd.cgi?a=%41&b=1 HTTP/1.1\r\n", 0), 0u) << requests[0];
        for (size_t i = 0; i < requests.size(); ++i) {
            if (i > 0) {
                // A relative location is taken from the folder of the page before.
                const std::string path = i == 1 ? "/dir/step1" : "/step" + std::to_string(i);
                EXPECT_EQ(requests[i].rfind("GET " + path + " HTTP/1.1\r\n", 0), 0u) << requests[i];
            }
            // Login and referer go with every hop. The referer stays the one the caller gave and
            // does not become the page before.
            EXPECT_NE(requests[i].find("\r\nAuthorization: Basic YWRtaW46cHc=\r\n"), std::string::npos)
                << requests[i];
            EXPECT_NE(requests[i].find("\r\nReferer: http://box/id.htm\r\n"), std::string::npos)
                << requests[i];
        }
    }
}

TEST(WinHttpCommandTransport, ACommandToTheBoxIsFollowedToItsPage) {
    const Boxes boxes;
    const DeviceCredentials box{{boxes.box}, "admin", boxes.password};
    // The skip returns from the test, so nothing below runs with empty addresses.
    if (!boxes.given())
        GTEST_SKIP() << "no box: run winhttp_transport_test.sh";
    WinHttpCommandTransport transport;
    EXPECT_TRUE(transport.probe(box.endpoint));
    const std::string referer = "http://" + boxes.box + "/smb.htm";
    const CommandReply reply = transport.get(
        box, "/nas.cgi?redirect=smb.htm&failure=fail.htm&type=fm_mkdir_apply&folder=WINE&to_name=", referer);
    EXPECT_EQ(reply.status, 200);
    EXPECT_FALSE(reply.transferFailed);
    EXPECT_TRUE(reply.connected);
    // The headers must begin with the redirect, and the check for the 200 below finds the page's
    // block directly behind a blank line, which fixes the order of the two replies.
    EXPECT_EQ(reply.headers.find("HTTP/1.1 302"), 0u) << reply.headers;
    EXPECT_NE(reply.headers.find("\r\nLocation: "), std::string::npos) << reply.headers;
    EXPECT_NE(reply.headers.find("smb.htm\r\n"), std::string::npos) << reply.headers;
    EXPECT_NE(reply.headers.find("\r\n\r\nHTTP/1.1 200"), std::string::npos) << reply.headers;
    // Success and failure both answer with a redirect; only the page it leads to tells them apart.
    // This first command needs a box that has no folder WINE yet.
    EXPECT_EQ(reply.headers.find("fail.htm"), std::string::npos) << reply.headers;

    // Sent again, the folder is there: the box leads to its failure page.
    const CommandReply again = transport.get(
        box, "/nas.cgi?redirect=smb.htm&failure=fail.htm&type=fm_mkdir_apply&folder=WINE&to_name=", referer);
    EXPECT_NE(again.headers.find("fail.htm\r\n"), std::string::npos) << again.headers;

    const std::vector<std::string> log = LogLines(boxes.requestLog);
    size_t commands = 0;
    for (const std::string& line : log) {
        // Requests for other paths, such as those of other tests, are passed over. The count below
        // is exact, so the log must hold no earlier requests for these three: /nas.cgi twice,
        // /smb.htm once and /fail.htm once make 4.
        if (line.find("\"path\":\"/nas.cgi\"") == std::string::npos &&
            line.find("\"path\":\"/smb.htm\"") == std::string::npos &&
            line.find("\"path\":\"/fail.htm\"") == std::string::npos)
            continue;
        ++commands;
        EXPECT_NE(line.find("\"method\":\"GET\""), std::string::npos) << line;
        EXPECT_NE(line.find("\"auth\":\"ok\""), std::string::npos) << line;
        EXPECT_NE(line.find("\"Referer\":\"" + referer + "\""), std::string::npos) << line;
    }
    EXPECT_EQ(commands, 4u) << "two commands, each followed to its page";
}

TEST(WinHttpCommandTransport, AWrongPasswordIsAnsweredWith401) {
    const Boxes boxes;
    const DeviceCredentials wrong{{boxes.box}, "admin", boxes.password + "x"};
    if (!boxes.given())
        GTEST_SKIP() << "no box: run winhttp_transport_test.sh";
    const CommandReply reply = WinHttpCommandTransport().get(wrong, "/utility_use.htm", "");
    EXPECT_EQ(reply.status, 401);
    // A refused login is still a complete answer: the transfer did not fail, and the status alone
    // carries the refusal.
    EXPECT_FALSE(reply.transferFailed);
    EXPECT_TRUE(reply.connected);
    EXPECT_EQ(reply.headers.find("HTTP/1.1 401"), 0u) << reply.headers;
    // A single header block shows that the request was not repeated after the refusal.
    EXPECT_EQ(Count(reply.headers, "\r\n\r\n"), 1u) << reply.headers;
}

TEST(WinHttpCommandTransport, NothingListeningIsNoConnection) {
    const Boxes boxes;
    const DeviceCredentials absent{{boxes.absent}, "admin", "pw"};
    if (!boxes.given())
        GTEST_SKIP() << "no box: run winhttp_transport_test.sh";
    WinHttpCommandTransport transport;
    EXPECT_FALSE(transport.probe(absent.endpoint));
    const CommandReply reply = transport.get(absent, "/utility_use.htm", "");
    // Without a connection there is no status line, so the status stays 0 and connected tells this
    // case from a box that took the connection and stayed silent.
    EXPECT_EQ(reply.status, 0);
    EXPECT_TRUE(reply.transferFailed);
    EXPECT_FALSE(reply.connected);
    EXPECT_TRUE(reply.headers.empty()) << reply.headers;
}

// A box whose connection is taken but never answered: the command fails when its transfer time
// is over. Wine's WinHTTP, left to itself, would wait for the reply's headers without end.
TEST(WinHttpCommandTransport, ASilentBoxFailsTheCommandInItsTime) {
    // With no replies the server's thread ends at once, but the listener stays open until the end
    // of the test, so the connection succeeds and no answer comes.
    const ScriptedServer server({});
    const DeviceCredentials box{server.endpoint(), "admin", "pw"};
    const std::optional<CommandReply> reply = WithinAMinute<CommandReply>(
        [box] { return WinHttpCommandTransport(std::chrono::seconds(1)).get(box, "/utility_use.htm", ""); });
    // Must stop the test here, since the lines below look into the reply.
    ASSERT_TRUE(reply) << "the command still waited after a minute";
    EXPECT_EQ(reply->status, 0);
    EXPECT_TRUE(reply->transferFailed);
    EXPECT_TRUE(reply->connected);
    EXPECT_TRUE(reply->headers.empty()) << reply->headers;
}

// A wait cancelled before the command starts sends nothing, though a box listens.
TEST(WinHttpCommandTransport, ACancelledWaitSendsNothing) {
    // The server listens so that a missing connection can only come from the cancelled wait, not
    // from an absent box.
    ScriptedServer server({});
    std::stop_source stop;
    stop.request_stop();
    // The scope counts for the thread that opened it, so both transports are called on this thread
    // while it lasts.
    const StopScope scope(stop.get_token());
    const DeviceCredentials box{server.endpoint(), "admin", "pw"};
    const CommandReply reply = WinHttpCommandTransport().get(box, "/utility_use.htm", "");
    EXPECT_TRUE(reply.transferFailed);
    EXPECT_FALSE(reply.connected);
    UploadProgress progress;
    EXPECT_EQ(WinHttpUploadTransport().post({box, "/man.cgi", ""}, THttpDataStream(), progress).outcome,
              Outcome::Cancelled);
}

// The request as it goes over the wire: an HTTP/1.0 POST with the headers the box's upload page
// sends and the body byte for byte.
TEST(WinHttpUploadTransport, SendsTheBodyAsHttp10WithTheBoxHeaders) {
    using Cases = std::vector<std::pair<std::string, Outcome>>;
    // The same upload is sent once for each kind of answer, each time to a server of its own, so
    // the answer's status alone decides the outcome.
    for (const auto& [answer, outcome] : Cases{
             {"HTTP/1.0 302 Found\r\nLocation: /man_firm.htm\r\n\r\n", Outcome::Redirected},
             {"HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok", Outcome::Succeeded},
             {"HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n", Outcome::OtherStatus},
         }) {
        ScriptedServer server({answer});
        THttpDataStream body;
        body.AppendField("type", "file_upload");
        std::string image(100000, '\0');
        // The pattern repeats every 251 bytes, a prime, so it does not line up with buffers of a
        // power of two: a block lost, doubled or moved changes the body. It also contains zero
        // bytes, which must not end the image early.
        for (size_t i = 0; i < image.size(); ++i)
            image[i] = char(i * 7 % 251);
        body.AppendStreamPart("filename", "fw.bin", "application/octet-stream", image);
        body.AppendClosing();
        UploadProgress progress;
        const DeviceCredentials box{server.endpoint(), "admin", "pw"};
        const UploadResult result =
            WinHttpUploadTransport().post({box, "/man.cgi", server.url("/maintain.htm")}, body, progress);
        const std::vector<std::string>& requests = server.finish();
        EXPECT_EQ(result.outcome, outcome) << answer;
        if (outcome == Outcome::Redirected) {
            // The box sends only a path; the result holds the full address, completed from the
            // endpoint.
            EXPECT_EQ(result.location, server.url("/man_firm.htm"));
        }
        EXPECT_EQ(progress.sent.load(), body.Size());
        EXPECT_EQ(progress.total.load(), body.Size());
        ASSERT_EQ(requests.size(), 1u);
        const std::string& request = requests[0];
        EXPECT_EQ(request.rfind("POST /man.cgi HTTP/1.0\r\n", 0), 0u) << request;
        // Each header is searched with the line ends around it, so it must match a whole line and
        // not part of a longer one.
        for (const std::string& header :
             {"\r\nReferer: " + server.url("/maintain.htm") + "\r\n",
              std::string("\r\nAccept: text/html, */*\r\n"),
              std::string("\r\nUser-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"),
              "\r\nContent-Type: " + body.GetContentType() + "\r\n",
              "\r\nContent-Length: " + std::to_string(body.Size()) + "\r\n",
              std::string("\r\nAuthorization: Basic YWRtaW46cHc=\r\n")})
            EXPECT_NE(request.find(header), std::string::npos) << header << " missing from " << request;
        const size_t headerEnd = request.find("\r\n\r\n");
        ASSERT_NE(headerEnd, std::string::npos);
        std::string expected;
        for (const THttpDataStream::Piece& piece : body.Pieces())
            expected += piece.bytes;
        // Compared by hand rather than with EXPECT_EQ, which would print both bodies of 100 kB on
        // a mismatch.
        EXPECT_TRUE(request.substr(headerEnd + 4) == expected) << "the body arrived byte for byte";
    }
}

TEST(WinHttpUploadTransport, TellsFailuresApart) {
    const std::string path = "tessel-winhttp-upload.bin";
    // The temporary stream closes at the end of the statement, so the six bytes are in the file
    // before it is appended.
    std::ofstream(path, std::ios::binary) << "ABCDEF";
    THttpDataStream vanished;
    vanished.AppendField("type", "file_upload");
    ASSERT_EQ(vanished.AppendFilePart("filename", path, "application/octet-stream"),
              THttpDataStream::FileOutcome::Appended);
    vanished.AppendClosing();
    // Removed only after the append succeeded, so the body still announces the file and the
    // failure comes up during the transfer.
    std::remove(path.c_str());
    THttpDataStream small;
    small.AppendStreamPart("filename", "fw.bin", "application/octet-stream", "ABC");
    small.AppendClosing();

    const struct {
        const char* name;
        std::optional<std::string> answer;
        const THttpDataStream& body;
        Outcome outcome;
    } cases[] = {
        // The server answers nothing until the client hangs up: an early answer would let the
        // transfer end before the body reaches the missing file.
        {"an image that vanished", std::nullopt, vanished, Outcome::FileFailed},
        {"a box that never answers", std::nullopt, small, Outcome::Failed},
        {"a box that took the body and closed", "", small, Outcome::Failed},
    };
    for (const auto& c : cases) {
        ScriptedServer server({c.answer});
        UploadProgress progress;
        const DeviceCredentials box{server.endpoint(), "admin", "pw"};
        // The client's one second is shorter than the server's ReadWait of five. The other way
        // round, the server would hang up first and a box that never answers would look like one
        // that closed.
        const UploadResult result =
            WinHttpUploadTransport(std::chrono::seconds(1)).post({box, "/man.cgi", ""}, c.body, progress);
        server.finish();
        EXPECT_EQ(result.outcome, c.outcome) << c.name;
    }
}

TEST(WinHttpUploadTransport, TheBoxReceivesTheImageWhole) {
    const Boxes boxes;
    const DeviceCredentials box{{boxes.box}, "admin", boxes.password};
    // given() does not cover the image, so it is checked here too.
    if (!boxes.given() || boxes.image.empty())
        GTEST_SKIP() << "no box: run winhttp_transport_test.sh";
    const THttpDataStream body = UploadBody(boxes.image);
    UploadProgress progress;
    const std::string referer = "http://" + boxes.box + "/maintain.htm";
    const UploadResult result = WinHttpUploadTransport().post({box, "/man.cgi", referer}, body, progress);
    EXPECT_EQ(result.outcome, Outcome::Redirected);
    EXPECT_EQ(result.status, 302);
    EXPECT_EQ(result.location, "http://" + boxes.box + "/man_firm.htm");
    EXPECT_EQ(progress.sent.load(), body.Size());

    std::string upload;
    // The log may hold earlier uploads; the loop keeps the last POST, which is the one just sent.
    for (const std::string& line : LogLines(boxes.requestLog)) {
        if (line.find("\"method\":\"POST\"") != std::string::npos)
            upload = line;
    }
    // Opened at its end, so that tellg gives the file's size.
    std::ifstream image(boxes.image, std::ios::binary | std::ios::ate);
    EXPECT_NE(upload.find("\"image_size\":" + std::to_string(image.tellg())), std::string::npos) << upload;
    EXPECT_NE(upload.find("\"image_sha256\":\"" + boxes.imageSha256 + "\""), std::string::npos) << upload;
    EXPECT_NE(upload.find("\"body_size\":" + std::to_string(body.Size())), std::string::npos) << upload;
    EXPECT_NE(upload.find("\"auth\":\"ok\""), std::string::npos) << upload;
    EXPECT_NE(upload.find("\"Referer\":\"" + referer + "\""), std::string::npos) << upload;
    EXPECT_NE(upload.find("\"Content-Type\":\"" + body.GetContentType() + "\""), std::string::npos) << upload;
}

TEST(WinHttpUploadTransport, ABoxThatCutsTheTransferIsTold) {
    const Boxes boxes;
    const DeviceCredentials box{{boxes.cuttingBox}, "admin", boxes.password};
    if (!boxes.given() || boxes.image.empty())
        GTEST_SKIP() << "no box: run winhttp_transport_test.sh";
    const THttpDataStream body = UploadBody(boxes.image);
    UploadProgress progress;
    const UploadResult result = WinHttpUploadTransport().post({box, "/man.cgi", ""}, body, progress);
    // The outcome differs from the plain Failed of a box that closes after taking the whole body.
    // The image must exceed the box's limit of a kilobyte for the cut to happen.
    EXPECT_EQ(result.outcome, Outcome::CutByBox);
}

} // namespace
} // namespace tessel
