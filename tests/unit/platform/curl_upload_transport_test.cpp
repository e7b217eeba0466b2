#include "platform/curl_upload_transport.h"

#include "tests/support/canned_http_server.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace tessel {
namespace {

using testing::CannedHttpServer;
using testing::CannedReply;

UploadRequest RequestTo(uint16_t port) {
    const DeviceCredentials box{{"127.0.0.1", port}, "admin", "pw"};
    return {box, "/man.cgi", box.endpoint.url("/maintain.htm")};
}

THttpDataStream SmallBody() {
    THttpDataStream body;
    body.AppendField("type", "file_upload");
    body.AppendStreamPart("filename", "fw.bin", "application/octet-stream", "ABC");
    body.AppendClosing();
    return body;
}

TEST(CurlUploadTransport, TellsTheRepliesApartByStatusAndLocation) {
    using Outcome = UploadResult::Outcome;
    const struct {
        const char* reply;
        Outcome outcome;
        std::string location;
    } cases[] = {
        {"HTTP/1.0 302 Found\r\nLocation: /man_firm.htm\r\n\r\n", Outcome::Redirected, "man_firm.htm"},
        {"HTTP/1.0 302 Found\r\nLocation: /fail.htm\r\n\r\n", Outcome::Redirected, "fail.htm"},
        {"HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok", Outcome::Succeeded, ""},
        {"HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n", Outcome::OtherStatus, ""},
    };
    for (const auto& c : cases) {
        CannedHttpServer server(CannedReply{{c.reply}});
        const THttpDataStream body = SmallBody();
        UploadProgress progress;
        const UploadResult result = CurlUploadTransport().post(RequestTo(server.port()), body, progress);
        const std::string request = server.Finish().request;
        EXPECT_EQ(result.outcome, c.outcome) << c.reply;
        EXPECT_NE(result.location.find(c.location), std::string::npos) << result.location;
        if (c.location.empty()) {
            EXPECT_TRUE(result.location.empty()) << result.location;
        }
        EXPECT_EQ(request.rfind("POST /man.cgi HTTP/1.0\r\n", 0), 0u) << request;
        for (const std::string& header :
             {"\r\nReferer: http://127.0.0.1:" + std::to_string(server.port()) + "/maintain.htm\r\n",
              std::string("\r\nAccept: text/html, */*\r\n"),
              std::string("\r\nUser-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"),
              "\r\nContent-Type: " + body.GetContentType() + "\r\n",
              "\r\nContent-Length: " + std::to_string(body.Size()) + "\r\n",
              std::string("\r\nAuthorization: Basic YWRtaW46cHc=\r\n")})
            EXPECT_NE(request.find(header), std::string::npos) << header << " missing from " << request;
    }
}

TEST(CurlUploadTransport, NoBoxIsAFailure) {
    const testing::ClosedLoopbackPort closed;
    UploadProgress progress;
    EXPECT_EQ(CurlUploadTransport().post(RequestTo(closed.port()), SmallBody(), progress).outcome,
              UploadResult::Outcome::Failed);
}

// A box that takes the body and then says nothing does not hold the upload without bound.
TEST(CurlUploadTransport, AStalledTransferEndsAsAFailure) {
    CannedHttpServer server(CannedReply{{}, true});
    UploadProgress progress;
    const UploadResult result =
        CurlUploadTransport(std::chrono::seconds(1)).post(RequestTo(server.port()), SmallBody(), progress);
    EXPECT_EQ(result.outcome, UploadResult::Outcome::Failed);
    EXPECT_TRUE(server.Finish().clientHungUpFirst);
}

// Only a box that stops the transfer has cut it; one that read the whole image and closed without
// a word simply failed to answer.
TEST(CurlUploadTransport, ABoxThatTookTheWholeBodyAndClosedDidNotCutIt) {
    CannedHttpServer server(CannedReply{{}});
    const THttpDataStream body = SmallBody();
    UploadProgress progress;
    const UploadResult result = CurlUploadTransport().post(RequestTo(server.port()), body, progress);
    const std::string request = server.Finish().request;
    EXPECT_EQ(result.outcome, UploadResult::Outcome::Failed);
    const size_t headerEnd = request.find("\r\n\r\n");
    ASSERT_NE(headerEnd, std::string::npos);
    EXPECT_EQ(request.size() - headerEnd - 4, body.Size()) << "the box read the body whole";
}

// An image that cannot be read whole is never sent as if it were: the transfer is aborted.
TEST(CurlUploadTransport, AnImageThatVanishedAbortsTheTransfer) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "tessel-upload-vanished.bin";
    std::ofstream(path) << "ABCDEF";
    THttpDataStream body;
    body.AppendField("type", "file_upload");
    ASSERT_EQ(body.AppendFilePart("filename", path.string(), "application/octet-stream"),
              THttpDataStream::FileOutcome::Appended);
    body.AppendClosing();
    std::filesystem::remove(path);
    // The server answers nothing until the client hangs up: an early answer would let the
    // transfer end before the body reaches the missing file.
    CannedHttpServer server(CannedReply{{}, true});
    UploadProgress progress;
    const UploadResult result = CurlUploadTransport().post(RequestTo(server.port()), body, progress);
    server.Finish();
    EXPECT_EQ(result.outcome, UploadResult::Outcome::FileFailed);
    EXPECT_LT(progress.sent.load(), body.Size());
}

} // namespace
} // namespace tessel
