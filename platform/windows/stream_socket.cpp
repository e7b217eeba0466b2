/*
 * Non-blocking TCP over IPv4 with Winsock, where every wait is a select bounded by the caller's
 * timeout. A client calls StartConnect, then WaitConnected for the outcome, and only then SendAll,
 * or WaitReadable followed by Receive. A LoopbackListener binds in its constructor, takes callers
 * after Listen, and hands out each connection from Accept as a StreamSocket of the same
 * non-blocking kind. The socket travels as the integer m_handle, with NoHandle for a closed one.
 */
#include "platform/stream_socket.h"

#include "platform/ipv4_address.h"
#include "platform/socket_startup.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <stdexcept>
#include <winsock2.h>
#include <ws2tcpip.h>

namespace tessel {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

SOCKET Socket(std::uintptr_t handle) {
    return static_cast<SOCKET>(handle);
}

// A TCP socket that child processes do not inherit, in non-blocking mode.
SOCKET OpenNonBlockingSocket() {
    const SOCKET socket = WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0,
                                     WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
    if (socket == INVALID_SOCKET)
        return INVALID_SOCKET;
    u_long nonBlocking = 1;
    if (ioctlsocket(socket, FIONBIO, &nonBlocking) != 0) {
        closesocket(socket);
        return INVALID_SOCKET;
    }
    return socket;
}

enum class Direction { Read, Write };

// Whether the socket becomes readable (bytes, the peer's close or an error, which the next call
// reports) or writable in time. With `exceptional`, a connect that failed counts as Failed: select
// reports it in its exception set, which WSAPoll on older systems does not do reliably.
SocketWait WaitFor(SOCKET socket, Direction direction, milliseconds timeout, bool exceptional = false) {
    // The end is fixed once, so a select retried after WSAEINTR waits only for the rest: of 1000
    // ms, 700 ms if the interruption came after 300.
    const auto deadline = steady_clock::now() + timeout;
    while (true) {
        // Past the deadline the difference is negative, which select would refuse as an invalid
        // time. Zero makes it a plain poll, so a timeout of 0 still checks the socket once.
        const auto left = std::max(std::chrono::duration_cast<milliseconds>(deadline - steady_clock::now()),
                                   milliseconds::zero());
        // select overwrites the sets with its result, so they are filled anew in every round.
        fd_set ready;
        fd_set failed;
        FD_ZERO(&ready);
        FD_ZERO(&failed);
        FD_SET(socket, &ready);
        FD_SET(socket, &failed);
        // Whole seconds and the remainder in microseconds: 1500 ms becomes 1 s and 500000 µs.
        timeval limit{static_cast<long>(left.count() / 1000), static_cast<long>(left.count() % 1000 * 1000)};
        // The first argument is ignored by Winsock.
        const int count =
            select(0, direction == Direction::Read ? &ready : nullptr,
                   direction == Direction::Write ? &ready : nullptr, exceptional ? &failed : nullptr, &limit);
        if (count == 0)
            return SocketWait::TimedOut;
        if (count == SOCKET_ERROR) {
            if (WSAGetLastError() == WSAEINTR)
                continue;
            return SocketWait::Failed;
        }
        // Tested before Ready, because a count above zero may come from the exception set alone.
        if (exceptional && FD_ISSET(socket, &failed))
            return SocketWait::Failed;
        return SocketWait::Ready;
    }
}

} // namespace

// Resetting the handle makes a second call do nothing, and lets StartConnect begin with a close
// whether or not a connection is open.
void StreamSocket::close() {
    if (m_handle != NoHandle)
        closesocket(Socket(m_handle));
    m_handle = NoHandle;
}

// Drops an earlier connection first. True means only that the attempt is under way or already
// done; WaitConnected tells whether it succeeded.
bool StreamSocket::StartConnect(const std::string& host, uint16_t port) {
    close();
    EnsureSocketsStarted();
    const auto address = ResolveIPv4(host);
    if (!address)
        return false;
    const SOCKET socket = OpenNonBlockingSocket();
    if (socket == INVALID_SOCKET)
        return false;
    // Stored before connect, so that the object holds the socket however the attempt turns out.
    m_handle = static_cast<Handle>(socket);
    const sockaddr_in peer = SocketAddress(address->s_addr, port);
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0)
        return true;
    // The usual result on a non-blocking socket: the handshake goes on in the background.
    return WSAGetLastError() == WSAEWOULDBLOCK;
}

SocketWait StreamSocket::WaitConnected(milliseconds timeout) const {
    if (!IsOpen())
        return SocketWait::Failed;
    const SocketWait wait = WaitFor(Socket(m_handle), Direction::Write, timeout, true);
    if (wait != SocketWait::Ready)
        return wait;
    // Writable alone does not prove a connection. SO_ERROR holds the attempt's own result, 0 for
    // success, and reading it clears it.
    int error = 0;
    int length = sizeof error;
    const bool connected =
        getsockopt(Socket(m_handle), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) == 0 &&
        error == 0;
    return connected ? SocketWait::Ready : SocketWait::Failed;
}

// The timeout bounds each wait for room in the send buffer, not the whole call: with 1000 ms, a
// peer that makes room every 900 ms keeps it going. After false, some of the bytes may already
// have gone out, and the caller is not told how many.
bool StreamSocket::SendAll(std::string_view bytes, milliseconds timeout) const {
    while (!bytes.empty()) {
        // Windows raises no signal for a peer that hung up: the send just fails.
        const int piece = static_cast<int>(std::min<size_t>(bytes.size(), INT_MAX));
        const int sent = send(Socket(m_handle), bytes.data(), piece, 0);
        if (sent > 0) {
            // A send may take fewer bytes than offered; the next round starts at the first one not
            // taken.
            bytes.remove_prefix(static_cast<size_t>(sent));
            continue;
        }
        if (sent == SOCKET_ERROR && WSAGetLastError() == WSAEINTR)
            continue;
        if (sent == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK &&
            WaitFor(Socket(m_handle), Direction::Write, timeout) == SocketWait::Ready)
            continue;
        return false;
    }
    return true;
}

SocketWait StreamSocket::WaitReadable(milliseconds timeout) const {
    if (!IsOpen())
        return SocketWait::Failed;
    return WaitFor(Socket(m_handle), Direction::Read, timeout);
}

// Does not wait: with nothing to read it returns Again, and the caller goes back to WaitReadable.
// The capacity must be above zero, since a result of 0 is taken for the peer's close.
SocketReceive StreamSocket::Receive(char* buffer, size_t capacity) const {
    const int piece = static_cast<int>(std::min<size_t>(capacity, INT_MAX));
    const int received = recv(Socket(m_handle), buffer, piece, 0);
    if (received > 0)
        return {SocketReceive::Status::Data, static_cast<size_t>(received)};
    if (received == 0)
        return {SocketReceive::Status::Closed, 0};
    const int error = WSAGetLastError();
    if (error == WSAEINTR || error == WSAEWOULDBLOCK)
        return {SocketReceive::Status::Again, 0};
    return {SocketReceive::Status::Failed, 0};
}

LoopbackListener::LoopbackListener() {
    EnsureSocketsStarted();
    const SOCKET socket = OpenNonBlockingSocket();
    if (socket == INVALID_SOCKET)
        throw std::runtime_error("no socket to listen on (error " + std::to_string(WSAGetLastError()) + ")");
    m_socket = StreamSocket(static_cast<StreamSocket::Handle>(socket));
    // Port 0 lets the system choose a free port. getsockname then overwrites the address with the
    // one really bound, from which m_port is read.
    sockaddr_in address = SocketAddress(htonl(INADDR_LOOPBACK), 0);
    int length = sizeof address;
    if (bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot bind a socket to a loopback port (error " +
                                 std::to_string(WSAGetLastError()) + ")");
    m_port = ntohs(address.sin_port);
}

LoopbackListener::~LoopbackListener() = default;

bool LoopbackListener::Listen(int backlog) const {
    return listen(Socket(m_socket.m_handle), backlog) == 0;
}

// Gives a closed StreamSocket on a timeout as well as on a failure, so the caller cannot tell them
// apart by the result.
StreamSocket LoopbackListener::Accept(milliseconds timeout) {
    if (m_socket.WaitReadable(timeout) != SocketWait::Ready)
        return {};
    // If the caller has gone since the wait, a non-blocking accept returns with an error where a
    // blocking one could hang.
    const SOCKET socket = accept(Socket(m_socket.m_handle), nullptr, nullptr);
    if (socket == INVALID_SOCKET)
        return {};
    // An accepted socket takes over the listener's non-blocking mode; this says so outright.
    StreamSocket connection(static_cast<StreamSocket::Handle>(socket));
    u_long nonBlocking = 1;
    if (ioctlsocket(socket, FIONBIO, &nonBlocking) != 0)
        return {};
    return connection;
}

} // namespace tessel
