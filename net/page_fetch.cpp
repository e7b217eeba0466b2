#include "net/page_fetch.h"

#include "platform/base64.h"
#include "platform/stop_scope.h"

#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <netdb.h>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tessel {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr std::string_view HeaderEnd = "\r\n\r\n";
constexpr std::string_view LineEnd = "\r\n";

class SocketHandle final {
  public:
    explicit SocketHandle(int fd) : m_fd(fd) {}
    ~SocketHandle() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SocketHandle(const SocketHandle&) = delete;
    SocketHandle& operator=(const SocketHandle&) = delete;

    bool valid() const { return m_fd >= 0; }
    int fd() const { return m_fd; }

  private:
    int m_fd;
};

char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameLetter(char x, char y) {
    return AsciiUpper(x) == AsciiUpper(y);
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameLetter);
}

std::string_view TrimBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The value of the first header line called `name`; the status line is not a header line.
std::optional<std::string_view> HeaderValue(std::string_view header, std::string_view name) {
    size_t lineStart = header.find(LineEnd);
    while (lineStart != std::string_view::npos) {
        lineStart += LineEnd.size();
        const size_t lineEnd = header.find(LineEnd, lineStart);
        const std::string_view line = header.substr(lineStart, lineEnd - lineStart);
        const size_t colon = line.find(':');
        if (colon != std::string_view::npos && EqualIgnoringCase(TrimBlanks(line.substr(0, colon)), name))
            return TrimBlanks(line.substr(colon + 1));
        lineStart = lineEnd;
    }
    return std::nullopt;
}

// Where the word first stands in the text, in any case. Searching the text as it is spares a reply
// of megabytes an upper-case copy of itself.
size_t FindIgnoringCase(std::string_view text, std::string_view word) {
    const auto found = std::search(text.begin(), text.end(), word.begin(), word.end(), SameLetter);
    return found == text.end() ? std::string_view::npos : static_cast<size_t>(found - text.begin());
}

bool ContainsIgnoringCase(std::string_view text, std::string_view word) {
    return FindIgnoringCase(text, word) != std::string_view::npos;
}

template <typename Number> std::optional<Number> ParseNumber(std::string_view text, int base = 10) {
    Number number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base);
    if (error != std::errc{} || end == text.data())
        return std::nullopt;
    return number;
}

std::optional<size_t> ContentLength(std::string_view header) {
    const auto value = HeaderValue(header, "Content-Length");
    if (!value || value->find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    return ParseNumber<size_t>(*value);
}

// Walks the chunk framing without decoding it: sizes, data, the last (empty) chunk, trailers and the
// closing blank line. Anything malformed never completes, so the close or the idle time-out ends it.
bool ChunkedBodyComplete(std::string_view body) {
    size_t position = 0;
    while (true) {
        const size_t sizeEnd = body.find(LineEnd, position);
        if (sizeEnd == std::string_view::npos)
            return false;
        const std::string_view sizeLine = body.substr(position, sizeEnd - position);
        const auto size = ParseNumber<size_t>(sizeLine.substr(0, sizeLine.find_first_of("; \t")), 16);
        if (!size)
            return false;
        position = sizeEnd + LineEnd.size();
        if (*size == 0)
            break;
        const size_t left = body.size() - position;
        if (*size > left || left - *size < LineEnd.size())
            return false;
        position += *size + LineEnd.size();
    }
    while (true) {
        const size_t trailerEnd = body.find(LineEnd, position);
        if (trailerEnd == std::string_view::npos)
            return false;
        if (trailerEnd == position)
            return true;
        position = trailerEnd + LineEnd.size();
    }
}

enum class FramingState { Unframed, Complete, Short };

// Whether the header tells where the reply ends, and if so, whether it all came.
FramingState Framing(std::string_view received) {
    const size_t headerEnd = received.find(HeaderEnd);
    if (headerEnd == std::string_view::npos)
        return FramingState::Unframed;
    const std::string_view header = received.substr(0, headerEnd + LineEnd.size());
    const std::string_view body = received.substr(headerEnd + HeaderEnd.size());
    // Chunked framing wins over a Content-Length that a server sends along with it.
    if (const auto encoding = HeaderValue(header, "Transfer-Encoding");
        encoding && ContainsIgnoringCase(*encoding, "chunked"))
        return ChunkedBodyComplete(body) ? FramingState::Complete : FramingState::Short;
    const auto length = ContentLength(header);
    if (!length)
        return FramingState::Unframed;
    return body.size() >= *length ? FramingState::Complete : FramingState::Short;
}

// The header announced an end that has not come yet.
bool ReplyIsShort(std::string_view received) {
    return Framing(received) == FramingState::Short;
}

// Blanks, then a decimal number: a status line with two blanks before its code still gives it.
std::optional<int32_t> LeadingInteger(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string_view::npos)
        return std::nullopt;
    return ParseNumber<int32_t>(text.substr(first));
}

std::optional<int32_t> StatusAfterProtocol(std::string_view text) {
    const size_t protocol = FindIgnoringCase(text, "HTTP/");
    if (protocol == std::string_view::npos)
        return std::nullopt;
    const size_t space = text.find(' ', protocol);
    if (space == std::string_view::npos)
        return std::nullopt;
    return LeadingInteger(text.substr(space + 1));
}

std::optional<in_addr> ResolveIPv4(const std::string& host) {
    in_addr address{};
    if (inet_pton(AF_INET, host.c_str(), &address) == 1)
        return address;
    // An empty name names no box; asking the resolver about it would only cost a round trip.
    if (host.empty())
        return std::nullopt;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr)
        return std::nullopt;
    address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
    return address;
}

// A cancelled wait is noticed within this long.
constexpr milliseconds StopCheckInterval{50};

// True when `events` (or an error or hang-up, which the next call then reports) arrive in time;
// false at once when the wait is cancelled.
bool WaitFor(int fd, short events, milliseconds timeout) {
    const auto deadline = steady_clock::now() + timeout;
    while (!StopRequested()) {
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - steady_clock::now());
        const auto slice = std::clamp(left, milliseconds::zero(), StopCheckInterval);
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(slice.count()));
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
        if (ready == 0 && left <= StopCheckInterval)
            return false;
    }
    return false;
}

// The system's own connect time-out is far too long for a box that is switched off.
bool ConnectWithin(int fd, const sockaddr_in& peer, milliseconds timeout) {
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0)
        return true;
    if (errno != EINPROGRESS && errno != EINTR)
        return false;
    if (!WaitFor(fd, POLLOUT, timeout))
        return false;
    int error = 0;
    socklen_t length = sizeof error;
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

bool SendAll(int fd, std::string_view bytes, milliseconds timeout) {
    while (!bytes.empty()) {
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(fd, POLLOUT, timeout))
            continue;
        return false;
    }
    return true;
}

// Everything the box sends until it closes, a receive fails, the reply is complete or it falls
// silent. The deadline, the size limit and a cancelled wait end it as no reply.
RawReply ReceiveReply(int fd, const FetchLimits& limits) {
    const auto deadline = steady_clock::now() + limits.deadline;
    RawReply raw;
    std::string text;
    std::array<char, size_t{16} * 1024> piece;
    while (true) {
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - steady_clock::now());
        if (left <= milliseconds::zero()) {
            raw.verdict = Verdict::CutOff;
            return raw;
        }
        const bool deadlineFirst = left < limits.idleTimeout;
        if (!WaitFor(fd, POLLIN, deadlineFirst ? left : limits.idleTimeout)) {
            if (StopRequested()) {
                raw.verdict = Verdict::Cancelled;
                return raw;
            }
            // Silence ends a reply that did not say where it ends; one that did and fell silent
            // before it was never finished.
            if (deadlineFirst || ReplyIsShort(text)) {
                raw.verdict = Verdict::CutOff;
                return raw;
            }
            break;
        }
        const ssize_t received = ::recv(fd, piece.data(), piece.size(), 0);
        if (received > 0) {
            if (text.size() + static_cast<size_t>(received) > limits.maxReplyBytes) {
                raw.verdict = Verdict::CutOff;
                return raw;
            }
            text.append(piece.data(), static_cast<size_t>(received));
            if (ReplyIsComplete(text))
                break;
            continue;
        }
        if (received < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        break;
    }
    raw.text = std::move(text);
    raw.completion = 1;
    return raw;
}

std::string BasicAuthRequest(const std::string& host, const std::string& user, const std::string& password,
                             const std::string& path) {
    return "GET " + path + " HTTP/1.1\r\nHost:" + host +
           "\r\nConnection: Keep-Alive\r\nAuthorization: Basic " + Base64Encode(user + ":" + password) +
           "\r\n\r\n";
}

Verdict ReplyVerdict(const RawReply& raw, std::optional<int32_t> status, bool hasMarker) {
    if (raw.completion != 1)
        return raw.verdict;
    if (raw.text.empty())
        return Verdict::NoAnswer;
    if (status == HttpStatusUnauthorized)
        return Verdict::LoginRefused;
    if (status == HttpStatusOk && hasMarker)
        return Verdict::Answered;
    return Verdict::OtherAnswer;
}

} // namespace

RawReply HttpGetWithBasicAuth(const std::string& host, const std::string& user, const std::string& password,
                              const std::string& path, const FetchLimits& limits) {
    RawReply raw;
    const auto address = ResolveIPv4(host);
    if (!address)
        return raw;
    const SocketHandle socket(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!socket.valid())
        return raw;
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(limits.port);
    peer.sin_addr = *address;
    if (!ConnectWithin(socket.fd(), peer, limits.connectTimeout)) {
        if (StopRequested())
            raw.verdict = Verdict::Cancelled;
        return raw;
    }
    if (!SendAll(socket.fd(), BasicAuthRequest(host, user, password, path), limits.idleTimeout)) {
        raw.verdict = StopRequested() ? Verdict::Cancelled : Verdict::NoAnswer;
        return raw;
    }
    return ReceiveReply(socket.fd(), limits);
}

bool ReplyIsComplete(std::string_view received) {
    return Framing(received) == FramingState::Complete;
}

HttpReply SplitReply(RawReply raw) {
    HttpReply reply;
    const std::optional<int32_t> status = StatusAfterProtocol(raw.text);
    const size_t marker = FindIgnoringCase(raw.text, "<HTML>");
    reply.verdict = ReplyVerdict(raw, status, marker != std::string::npos);
    if (marker == std::string::npos)
        return reply;
    reply.Header = raw.text.substr(0, marker);
    // The body keeps the received text's buffer: a page of megabytes is moved down, not copied.
    raw.text.erase(0, marker);
    reply.Body = std::move(raw.text);
    reply.StatusCode = status.value_or(raw.completion);
    return reply;
}

HttpReply FetchDevicePage(const std::string& host, const std::string& user, const std::string& password,
                          const std::string& path, const FetchLimits& limits) {
    return SplitReply(HttpGetWithBasicAuth(host, user, password, path, limits));
}

} // namespace tessel
