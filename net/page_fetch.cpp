#include "net/page_fetch.h"

#include "platform/base64.h"
#include "platform/stop_scope.h"

#include "platform/stream_socket.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

namespace tessel {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr std::string_view HeaderEnd = "\r\n\r\n";
constexpr std::string_view LineEnd = "\r\n";

char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameLetter(char x, char y) {
    return AsciiUpper(x) == AsciiUpper(y);
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameLetter);
}

std::string_view TrimSpacesAndTabs(std::string_view text) {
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
        if (colon != std::string_view::npos &&
            EqualIgnoringCase(TrimSpacesAndTabs(line.substr(0, colon)), name))
            return TrimSpacesAndTabs(line.substr(colon + 1));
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

// Everything the box sends until it closes, a receive fails, the reply is complete or it falls
// silent. The deadline, the size limit and a cancelled wait end it as no reply.
RawReply ReceiveReply(StreamSocket& socket, const FetchLimits& limits) {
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
        const auto readable = [&socket](milliseconds slice) { return socket.WaitReadable(slice); };
        if (WaitCancellably(deadlineFirst ? left : limits.idleTimeout, readable) != SocketWait::Ready) {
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
        const SocketReceive received = socket.Receive(piece.data(), piece.size());
        if (received.status == SocketReceive::Status::Data) {
            if (text.size() + received.bytes > limits.maxReplyBytes) {
                raw.verdict = Verdict::CutOff;
                return raw;
            }
            text.append(piece.data(), received.bytes);
            if (ReplyIsComplete(text))
                break;
            continue;
        }
        if (received.status == SocketReceive::Status::Again)
            continue;
        // The box closed the connection, or it broke: what came is the reply.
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
    StreamSocket socket;
    if (!ConnectWithin(socket, host, limits.port, limits.connectTimeout)) {
        if (StopRequested())
            raw.verdict = Verdict::Cancelled;
        return raw;
    }
    // A request of a few kilobytes fits the system's buffer of a new connection: it goes out
    // without waiting, so there is no cancelled wait to notice here.
    if (!socket.SendAll(BasicAuthRequest(host, user, password, path), limits.idleTimeout)) {
        raw.verdict = StopRequested() ? Verdict::Cancelled : Verdict::NoAnswer;
        return raw;
    }
    return ReceiveReply(socket, limits);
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
