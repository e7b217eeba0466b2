#include "platform/windows/winhttp_command_transport.h"

#include "platform/device_web_port.h"
#include "platform/stop_scope.h"
#include "platform/stream_socket.h"
#include "platform/tcp_recovery.h"
#include "platform/windows/winhttp_session.h"

#include <atomic>
#include <chrono>
#include <stdexcept>

namespace tessel {
namespace {

using Clock = std::chrono::steady_clock;
using namespace winhttp;

constexpr int ConnectTimeoutMs = int(OneLossRecovery.count());
constexpr int MaxRedirects = 5;
// A lost SYN must not make a box that is there look gone.
constexpr auto ProbeTimeout = OneLossRecovery;

// One request of a command and its reply.
struct Exchange {
    // Stays 0 when no reply came.
    long status = 0;
    std::string headers;
    std::optional<std::string> location;
    bool failed = false;
};

// WinHTTP tells a request's callback when its connection is made: a request that went out.
void CALLBACK NoteConnection(HINTERNET, DWORD_PTR context, DWORD status, LPVOID, DWORD) {
    // The context is the address of the flag in get. It outlives the request, whose handle is
    // closed before Request returns.
    if (status == WINHTTP_CALLBACK_STATUS_CONNECTED_TO_SERVER && context != 0)
        reinterpret_cast<std::atomic<bool>*>(context)->store(true);
}

// 303, 307 and 308 are not followed; get returns them as final replies.
bool IsFollowedRedirect(long status) {
    return status >= 300 && status <= 302;
}

// The body is not wanted, only its end.
bool DiscardBody(HINTERNET request) {
    // Reading on until a read gives 0 bytes shows that the reply arrived whole; a connection
    // broken halfway makes a read fail instead.
    char buffer[4096];
    DWORD read = 0;
    do {
        if (!WinHttpReadData(request, buffer, sizeof buffer, &read))
            return false;
    } while (read > 0);
    return true;
}

Exchange Request(HINTERNET session, const HttpUrl& url, const std::wstring& headers,
                 Clock::time_point deadline, std::atomic<bool>& connected) {
    Exchange exchange;
    // Set first, so that each early return reports a failure. Only a body read to its end clears
    // it.
    exchange.failed = true;
    const Handle connection(WinHttpConnect(session, Widen(url.host).c_str(), url.port, 0));
    if (!connection)
        return exchange;
    HINTERNET request = OpenRequest(connection.get(), L"GET", url, nullptr);
    if (!request)
        return exchange;
    // Takes over the request handle, so nothing else here closes it. Declared after the
    // connection, it is destroyed first, and the request closes before its parent handle.
    const TransferWatch watch(request, [deadline] { return Clock::now() >= deadline; });
    auto context = reinterpret_cast<DWORD_PTR>(&connected);
    WinHttpSetOption(request, WINHTTP_OPTION_CONTEXT_VALUE, &context, sizeof context);
    WinHttpSetStatusCallback(request, NoteConnection, WINHTTP_CALLBACK_STATUS_CONNECTED_TO_SERVER, 0);
    if (!WinHttpSendRequest(request, headers.c_str(), DWORD(-1), WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
        !WinHttpReceiveResponse(request, nullptr))
        return exchange;
    exchange.status = StatusCode(request);
    exchange.headers = RawHeaders(request);
    exchange.location = Location(request);
    // The status and headers stay in the exchange even when the body fails, and get still passes
    // them on.
    exchange.failed = !DiscardBody(request) || watch.cancelled() || watch.expired();
    return exchange;
}

} // namespace

CommandReply WinHttpCommandTransport::get(const std::string& url, const std::string& user,
                                          const std::string& password, const std::string& referer) {
    CommandReply reply;
    reply.transferFailed = true;
    reply.connected = false;
    std::optional<HttpUrl> target = ParseHttpUrl(url);
    // A box that accepted the connection but never finishes its answer must not hold the console.
    const Handle session =
        OpenSession(nullptr, ConnectTimeoutMs, int(m_transfer.count()), int(m_transfer.count()));
    if (!target || !session)
        return reply;
    // The same credentials and Referer on every request of the command, the redirects included.
    const std::wstring headers =
        BasicAuthorizationLine(user, password) + L"Referer: " + Widen(referer) + L"\r\nAccept: */*\r\n";
    // One end for the whole chain: if the first request takes 10 of 15 seconds, the redirects
    // share the other 5.
    const Clock::time_point deadline = Clock::now() + m_transfer;
    std::atomic<bool> connected{false};
    for (int redirects = 0; !StopRequested(); ++redirects) {
        const Exchange exchange = Request(session.get(), *target, headers, deadline, connected);
        // Headers of all hops are joined in order. A 302 with a Location and then a 200 leave both
        // blocks here, status 200 and transferFailed false.
        reply.headers += exchange.headers;
        if (exchange.status != 0)
            reply.status = exchange.status;
        if (exchange.failed)
            break;
        if (!IsFollowedRedirect(exchange.status) || !exchange.location) {
            reply.transferFailed = false;
            break;
        }
        // Only to another plain HTTP page, and not without end.
        target = ParseHttpUrl(ResolveLocation(*target, *exchange.location));
        // On the sixth request redirects is 5, so its redirect is not followed and the command
        // counts as failed.
        if (redirects == MaxRedirects || !target)
            break;
    }
    // A status proves a connection; the flag covers a box that accepted one but sent no reply.
    reply.connected = reply.status > 0 || connected;
    return reply;
}

bool WinHttpCommandTransport::probe(const std::string& host) {
    try {
        StreamSocket socket;
        return ConnectWithin(socket, host, DeviceWebPort, ProbeTimeout);
    } catch (const std::runtime_error&) {
        // Sockets that cannot be started count as a box that does not answer.
        return false;
    }
}

} // namespace tessel
