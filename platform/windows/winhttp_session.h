#pragma once

// What the WinHTTP command and upload clients share: their handles, the URL as WinHTTP wants it,
// the header lines both send and the watch that ends a transfer which is cancelled or overdue.

#include "platform/box_endpoint.h"

#include <windows.h>
#include <winhttp.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>

namespace tessel::winhttp {

struct HandleCloser {
    void operator()(HINTERNET handle) const { WinHttpCloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// A request's target, as WinHttpConnect and WinHttpOpenRequest want it: a box's endpoint and a
// path, or a Location the box sent.
struct HttpUrl {
    std::string host;
    INTERNET_PORT port = 80;
    std::string pathAndQuery = "/";
};

// The target of a box's endpoint and path; none without an address.
std::optional<HttpUrl> TargetOf(const BoxEndpoint& box, const std::string& pathAndQuery);
// None for anything but a plain http:// URL with a host: the box speaks nothing else. Only a
// Location the box sent is read back this way.
std::optional<HttpUrl> ParseHttpUrl(const std::string& url);
std::string UrlText(const HttpUrl& url);
// The absolute URL a Location value leads to from `base`.
std::string ResolveLocation(const HttpUrl& base, const std::string& location);

// Byte for byte: URLs and header lines are ASCII, and the credentials go out base64-encoded.
std::wstring Widen(std::string_view bytes);
std::string Narrow(std::wstring_view text);

// The request header lines, each ended by CRLF, for Basic credentials of the bytes as given.
std::wstring BasicAuthorizationLine(const std::string& user, const std::string& password);

// A session that goes straight to the box, never through a proxy the system names. `agent` may
// be null: no User-Agent line then.
Handle OpenSession(const wchar_t* agent, int connectMs, int sendMs, int receiveMs);
// A request on `connection` that WinHTTP sends as given: no redirect followed, no cookie kept,
// the path not escaped again. `version` null means HTTP/1.1.
HINTERNET OpenRequest(HINTERNET connection, const wchar_t* verb, const HttpUrl& url, const wchar_t* version);

long StatusCode(HINTERNET request);
// The status line and header lines of the reply as received, ended by an empty line.
std::string RawHeaders(HINTERNET request);
std::optional<std::string> Location(HINTERNET request);

// Owns the request handle of one transfer and closes it from a watching thread, which makes the
// pending WinHTTP call fail, as soon as the wait the caller works for is cancelled or `expired`
// says the transfer is overdue; both are looked at ten times a second. Otherwise the handle is
// closed when the watch ends.
class TransferWatch final {
  public:
    TransferWatch(HINTERNET request, std::function<bool()> expired);
    ~TransferWatch();
    TransferWatch(const TransferWatch&) = delete;
    TransferWatch& operator=(const TransferWatch&) = delete;

    bool cancelled() const { return m_cancelled; }
    bool expired() const { return m_expired; }

  private:
    void watch();

    HINTERNET m_request;
    std::function<bool()> m_overdue;
    std::stop_token m_wait;
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_expired{false};
    bool m_closed = false;
    std::mutex m_mutex;
    // A plain condition and flag: a stop token's callbacks wait on an atomic semaphore, which can
    // miss its wake-up in MinGW-w64's libstdc++ 12 and leave the destructor's join hanging.
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_thread; // last: it starts once everything it uses is made
};

} // namespace tessel::winhttp
