#include "platform/curl_upload_transport.h"

#include "platform/curl_handles.h"
#include "platform/stall_watch.h"
#include "platform/stop_scope.h"
#include "platform/tcp_recovery.h"

#include <chrono>
#include <curl/curl.h>
#include <memory>

namespace tessel {
namespace {

constexpr long ConnectTimeoutMs = long(OneLossRecovery.count());
constexpr long HttpFound = 302;

// What the body's reader and progress callbacks work with.
struct BodySource {
    DataStreamReader reader;
    UploadProgress& progress;
    StallWatch stall;
    bool fileFailed = false;
};

size_t ReadBody(char* buffer, size_t size, size_t count, void* source) {
    auto* body = static_cast<BodySource*>(source);
    const DataStreamReader::Read read = body->reader.read(buffer, size * count);
    if (read.status == DataStreamReader::Status::FileFailed) {
        // Half an image must never reach the box as if it were whole.
        body->fileFailed = true;
        return CURL_READFUNC_ABORT;
    }
    return read.bytes;
}

// libcurl calls this at least once a second, also while nothing moves: a box that stops taking
// the body or never answers ends the transfer after the stall time. The progress shows what went
// out on the connection, not what libcurl has read ahead into its buffer.
int WatchForStall(void* source, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) {
    auto* body = static_cast<BodySource*>(source);
    body->progress.sent = std::uint64_t(uploaded);
    const bool stalled = body->stall.stalled(std::uint64_t(downloaded + uploaded), StallWatch::Clock::now());
    return stalled || StopRequested() ? 1 : 0;
}

size_t DiscardReply(char*, size_t size, size_t count, void*) {
    // Any other count would be taken as a write error, and without this callback libcurl prints
    // the reply to stdout.
    return size * count;
}

UploadResult::Outcome ByStatus(long status) {
    // Just 302 counts as the redirect; 301 or 303 ends up as OtherStatus.
    if (status == HttpFound)
        return UploadResult::Outcome::Redirected;
    if (status >= 200 && status < 300)
        return UploadResult::Outcome::Succeeded;
    return UploadResult::Outcome::OtherStatus;
}

} // namespace

UploadResult CurlUploadTransport::post(const UploadRequest& request, const THttpDataStream& body,
                                       UploadProgress& progress) {
    UploadResult result;
    progress.total = body.Size();
    progress.sent = 0;
    const EasyHandle easy(curl_easy_init());
    if (!easy)
        return result;
    curl_slist* headers = curl_slist_append(nullptr, "Accept: text/html, */*");
    headers = curl_slist_append(headers, ("Content-Type: " + body.GetContentType()).c_str());
    const HeaderList headerList(headers);
    BodySource source{DataStreamReader(body), progress, StallWatch(m_stall, StallWatch::Clock::now())};
    CURL* handle = easy.get();
    curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(handle, CURLOPT_PROXY, "");
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, ConnectTimeoutMs);
    curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(handle, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
    curl_easy_setopt(handle, CURLOPT_USERNAME, request.user.c_str());
    curl_easy_setopt(handle, CURLOPT_PASSWORD, request.password.c_str());
    curl_easy_setopt(handle, CURLOPT_REFERER, request.referer.c_str());
    curl_easy_setopt(handle, CURLOPT_USERAGENT, "Mozilla/3.0 (compatible; Indy Library)");
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_POST, 1L);
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.Size()));
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, ReadBody);
    curl_easy_setopt(handle, CURLOPT_READDATA, &source);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, DiscardReply);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, WatchForStall);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &source);
    const CURLcode code = curl_easy_perform(handle);
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &result.status);
    if (source.fileFailed) {
        result.outcome = UploadResult::Outcome::FileFailed;
        return result;
    }
    if (code != CURLE_OK) {
        if (StopRequested()) {
            result.outcome = UploadResult::Outcome::Cancelled;
            return result;
        }
        // A box that aborts the connection resets it, which shows on sending or on waiting for
        // the answer; one that took the whole body and closed without a word gave no answer.
        curl_off_t uploaded = 0;
        curl_easy_getinfo(handle, CURLINFO_SIZE_UPLOAD_T, &uploaded);
        const bool reset = code == CURLE_SEND_ERROR || code == CURLE_RECV_ERROR;
        const bool closedEarly = code == CURLE_GOT_NOTHING && std::uint64_t(uploaded) < progress.total;
        result.outcome =
            reset || closedEarly ? UploadResult::Outcome::CutByBox : UploadResult::Outcome::Failed;
        return result;
    }
    result.outcome = ByStatus(result.status);
    const char* location = nullptr;
    if (curl_easy_getinfo(handle, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
        result.location = location;
    return result;
}

} // namespace tessel
