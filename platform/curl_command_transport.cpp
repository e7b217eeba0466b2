#include "platform/curl_command_transport.h"

#include "platform/curl_handles.h"
#include "platform/device_web_port.h"
#include "platform/stop_scope.h"
#include "platform/tcp_recovery.h"

#include <curl/curl.h>
#include <memory>

namespace tessel {
namespace {

// Also the probe's: a lost SYN must not make a box that is there look gone.
constexpr long ConnectTimeoutMs = long(OneLossRecovery.count());
// A box that accepted the connection but never finishes its answer must not hold the console.
constexpr long TransferTimeoutMs = 15000;
constexpr long MaxRedirects = 5;

// libcurl takes a returned count other than the one it passed as an error and aborts the transfer,
// so the full size is reported. Lines are appended, which keeps those of earlier redirects.
size_t CollectHeaderLine(char* data, size_t size, size_t count, void* headers) {
    static_cast<std::string*>(headers)->append(data, size * count);
    return size * count;
}

// Without a write callback libcurl would print the body to standard output.
size_t DiscardBody(char*, size_t size, size_t count, void*) {
    return size * count;
}

// libcurl asks at least once a second; a cancelled wait ends the transfer and closes its socket.
int StopWhenCancelled(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A nonzero return makes curl_easy_perform fail, so a cancelled GET comes back with
    // transferFailed set.
    return StopRequested() ? 1 : 0;
}

// Settings both requests share: plain HTTP only, straight to the box, never through a proxy
// named in the environment.
EasyHandle NewEasyHandle(const std::string& url) {
    EasyHandle easy(curl_easy_init());
    if (!easy)
        return easy;
    curl_easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(easy.get(), CURLOPT_PROXY, "");
    // Keeps libcurl from using signals for its time-outs, which does not go together with several
    // threads.
    curl_easy_setopt(easy.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy.get(), CURLOPT_CONNECTTIMEOUT_MS, ConnectTimeoutMs);
    // The progress callback runs only while NOPROGRESS is 0; without this line cancelling would
    // have no effect.
    curl_easy_setopt(easy.get(), CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy.get(), CURLOPT_XFERINFOFUNCTION, StopWhenCancelled);
    return easy;
}

} // namespace

CommandReply CurlCommandTransport::get(const std::string& url, const std::string& user,
                                       const std::string& password, const std::string& referer) {
    CommandReply reply;
    const EasyHandle easy = NewEasyHandle(url);
    if (!easy) {
        reply.transferFailed = true;
        reply.connected = false;
        return reply;
    }
    curl_easy_setopt(easy.get(), CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
    curl_easy_setopt(easy.get(), CURLOPT_USERNAME, user.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_PASSWORD, password.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_REFERER, referer.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy.get(), CURLOPT_MAXREDIRS, MaxRedirects);
    curl_easy_setopt(easy.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http");
    // This bound covers the whole transfer, connecting and redirects included.
    curl_easy_setopt(easy.get(), CURLOPT_TIMEOUT_MS, TransferTimeoutMs);
    curl_easy_setopt(easy.get(), CURLOPT_HEADERFUNCTION, CollectHeaderLine);
    curl_easy_setopt(easy.get(), CURLOPT_HEADERDATA, &reply.headers);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, DiscardBody);
    // A failed transfer may still have brought a status and headers, so both are kept and the
    // caller must look at transferFailed too.
    reply.transferFailed = curl_easy_perform(easy.get()) != CURLE_OK;
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &reply.status);
    curl_off_t connectMicroseconds = 0;
    curl_easy_getinfo(easy.get(), CURLINFO_CONNECT_TIME_T, &connectMicroseconds);
    // The connect time stays 0 when no connection was made. A box that accepts and then stays
    // silent thus gives status 0 but connected true.
    reply.connected = reply.status > 0 || connectMicroseconds > 0;
    return reply;
}

bool CurlCommandTransport::probe(const std::string& host) {
    const EasyHandle easy = NewEasyHandle("http://" + host + ":" + std::to_string(DeviceWebPort) + "/");
    if (!easy)
        return false;
    // The transfer ends once the connection stands, so no request reaches the box. A cancelled
    // wait also makes the probe false.
    curl_easy_setopt(easy.get(), CURLOPT_CONNECT_ONLY, 1L);
    return curl_easy_perform(easy.get()) == CURLE_OK;
}

} // namespace tessel
