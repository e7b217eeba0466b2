#include "platform/windows/winhttp_session.h"

#include "platform/base64.h"
#include "platform/stop_scope.h"

#include <chrono>
#include <vector>

namespace tessel::winhttp {
namespace {

// A stop or an expiry is noticed up to about this much late.
constexpr auto CheckInterval = std::chrono::milliseconds(100);
constexpr std::string_view HttpScheme = "http://";

// Only the text is lowered, so the prefix must be in lower case already. Just A to Z are folded,
// whatever the locale.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? char(text[i] - 'A' + 'a') : text[i];
        if (c != prefix[i])
            return false;
    }
    return true;
}

std::optional<INTERNET_PORT> ParsePort(std::string_view digits) {
    // Five digits keep the value at 99999 or less, so the sum cannot overflow. "00080" gives 80;
    // "0", "65536" and an empty port are refused.
    if (digits.empty() || digits.size() > 5)
        return std::nullopt;
    unsigned value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + unsigned(c - '0');
    }
    if (value == 0 || value > 65535)
        return std::nullopt;
    return INTERNET_PORT(value);
}

// Asks twice: first without a buffer, to learn the size, then for the text. A header that is not
// there fails the first call with another error than ERROR_INSUFFICIENT_BUFFER and gives none.
std::optional<std::wstring> QueryText(HINTERNET request, DWORD query) {
    DWORD bytes = 0;
    WinHttpQueryHeaders(request, query, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER, &bytes,
                        WINHTTP_NO_HEADER_INDEX);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        return std::nullopt;
    std::vector<wchar_t> text(bytes / sizeof(wchar_t) + 1);
    if (!WinHttpQueryHeaders(request, query, WINHTTP_HEADER_NAME_BY_INDEX, text.data(), &bytes,
                             WINHTTP_NO_HEADER_INDEX))
        return std::nullopt;
    // The first call counts the terminating null, the second does not: for "/a" bytes goes from 6
    // to 4, which makes two characters.
    return std::wstring(text.data(), bytes / sizeof(wchar_t));
}

} // namespace

std::optional<HttpUrl> TargetOf(const BoxEndpoint& box, const std::string& pathAndQuery) {
    if (box.address.empty())
        return std::nullopt;
    return HttpUrl{box.address, box.port, pathAndQuery};
}

std::optional<HttpUrl> ParseHttpUrl(const std::string& url) {
    if (!StartsWithIgnoringCase(url, HttpScheme))
        return std::nullopt;
    const std::string_view rest = std::string_view(url).substr(HttpScheme.size());
    const size_t pathStart = rest.find_first_of("/?");
    const std::string_view authority = rest.substr(0, pathStart);
    // A user name is not split off: without this check "user@box" would become the host.
    if (authority.find('@') != std::string_view::npos)
        return std::nullopt;
    HttpUrl parsed;
    const size_t colon = authority.find(':');
    parsed.host = std::string(authority.substr(0, colon));
    if (parsed.host.empty())
        return std::nullopt;
    if (colon != std::string_view::npos) {
        const std::optional<INTERNET_PORT> port = ParsePort(authority.substr(colon + 1));
        if (!port)
            return std::nullopt;
        parsed.port = *port;
    }
    if (pathStart != std::string_view::npos) {
        const std::string_view path = rest.substr(pathStart);
        // A request line needs a path, so a bare query gets the root's slash.
        parsed.pathAndQuery = path.front() == '?' ? "/" + std::string(path) : std::string(path);
    }
    // The fragment stays with the client.
    parsed.pathAndQuery = parsed.pathAndQuery.substr(0, parsed.pathAndQuery.find('#'));
    return parsed;
}

std::string UrlText(const HttpUrl& url) {
    return BoxEndpoint{url.host, url.port}.url(url.pathAndQuery);
}

std::string ResolveLocation(const HttpUrl& base, const std::string& location) {
    if (location.find("://") != std::string::npos)
        return location;
    if (location.starts_with("//"))
        return "http:" + location;
    HttpUrl resolved = base;
    if (location.starts_with("/")) {
        resolved.pathAndQuery = location;
    } else {
        // The query goes first, since a slash in it would be found as the last one: "/a/b?p=/x"
        // must give "/a/".
        const std::string path = base.pathAndQuery.substr(0, base.pathAndQuery.find('?'));
        resolved.pathAndQuery = path.substr(0, path.rfind('/') + 1) + location;
    }
    return UrlText(resolved);
}

// Each byte becomes the character of the same value. Without the unsigned cast, 0xE9 would be
// sign-extended to 0xFFE9 where char is signed.
std::wstring Widen(std::string_view bytes) {
    std::wstring text;
    text.reserve(bytes.size());
    for (const char c : bytes)
        text += wchar_t(static_cast<unsigned char>(c));
    return text;
}

// Undoes Widen; characters from 0x100 up do not fit a byte and become '?'.
std::string Narrow(std::wstring_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (const wchar_t c : text)
        bytes += c < 0x100 ? char(c) : '?';
    return bytes;
}

// Ends in a line break, so that more header lines can follow directly. The receiver splits at the
// first colon, so a user name must not contain one.
std::wstring BasicAuthorizationLine(const std::string& user, const std::string& password) {
    return L"Authorization: Basic " + Widen(Base64Encode(user + ":" + password)) + L"\r\n";
}

Handle OpenSession(const wchar_t* agent, int connectMs, int sendMs, int receiveMs) {
    Handle session(
        WinHttpOpen(agent, WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session)
        return session;
    // Names are resolved without a bound of WinHTTP's own; the box is named by its address.
    WinHttpSetTimeouts(session.get(), 0, connectMs, sendMs, receiveMs);
    // The wait for a reply's headers has a bound of its own, apart from the receive time: long by
    // default, and none at all under Wine. A box that took the request and stays silent gets the
    // receive time too.
    DWORD responseMs = DWORD(receiveMs);
    WinHttpSetOption(session.get(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &responseMs, sizeof responseMs);
    // A redirect comes back as an ordinary reply, with its status and Location for the caller to
    // read.
    DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
    WinHttpSetOption(session.get(), WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof policy);
    return session;
}

// The path goes out as it stands, without escaping by WinHTTP, so it must be escaped already. The
// caller owns the returned handle; TransferWatch is made to take it over.
HINTERNET OpenRequest(HINTERNET connection, const wchar_t* verb, const HttpUrl& url, const wchar_t* version) {
    HINTERNET request =
        WinHttpOpenRequest(connection, verb, Widen(url.pathAndQuery).c_str(), version, WINHTTP_NO_REFERER,
                           WINHTTP_DEFAULT_ACCEPT_TYPES, WINHTTP_FLAG_ESCAPE_DISABLE);
    if (!request)
        return nullptr;
    // Without keep-alive each request has a connection of its own, which closes after the reply.
    DWORD features = WINHTTP_DISABLE_REDIRECTS | WINHTTP_DISABLE_COOKIES | WINHTTP_DISABLE_KEEP_ALIVE;
    WinHttpSetOption(request, WINHTTP_OPTION_DISABLE_FEATURE, &features, sizeof features);
    return request;
}

long StatusCode(HINTERNET request) {
    // The number flag makes WinHTTP write a DWORD instead of text. 0 stands for no status.
    DWORD status = 0;
    DWORD bytes = sizeof status;
    if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &bytes, WINHTTP_NO_HEADER_INDEX))
        return 0;
    return long(status);
}

// Ends every non-empty block with a blank line, so that blocks of several replies can be joined
// and still told apart. Trailing nulls go first, as they would hide the line end from the test.
std::string RawHeaders(HINTERNET request) {
    std::string headers = Narrow(QueryText(request, WINHTTP_QUERY_RAW_HEADERS_CRLF).value_or(L""));
    while (!headers.empty() && headers.back() == '\0')
        headers.pop_back();
    if (!headers.empty() && !headers.ends_with("\r\n\r\n"))
        headers += headers.ends_with("\r\n") ? "\r\n" : "\r\n\r\n";
    return headers;
}

std::optional<std::string> Location(HINTERNET request) {
    const std::optional<std::wstring> location = QueryText(request, WINHTTP_QUERY_LOCATION);
    if (!location)
        return std::nullopt;
    return Narrow(*location);
}

TransferWatch::TransferWatch(HINTERNET request, std::function<bool()> expired)
    : m_request(request), m_overdue(std::move(expired)), m_wait(CurrentStopToken()),
      m_thread([this] { watch(); }) {}

TransferWatch::~TransferWatch() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
    if (!m_closed)
        WinHttpCloseHandle(m_request);
}

void TransferWatch::watch() {
    std::unique_lock lock(m_mutex);
    while (!m_wake.wait_for(lock, CheckInterval, [this] { return m_stopping; })) {
        m_cancelled = m_wait.stop_requested();
        m_expired = !m_cancelled && m_overdue();
        if (m_cancelled || m_expired) {
            m_closed = true;
            WinHttpCloseHandle(m_request);
            return;
        }
    }
}

} // namespace tessel::winhttp
