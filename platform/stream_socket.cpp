/*
 * Implements non-blocking TCP over POSIX sockets, with poll supplying every wait. A client calls
 * StartConnect, then WaitConnected until the connection stands, and after that SendAll, or
 * WaitReadable followed by Receive. LoopbackListener binds its port on construction, needs Listen
 * before connections can arrive, and hands each accepted one out as a StreamSocket of its own.
 * Descriptors are held as unsigned handles, and the StreamSocket that holds one closes it.
 */
#include "platform/stream_socket.h"

#include "platform/ipv4_address.h"
#include "platform/socket_startup.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace tessel {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

int Fd(std::uintptr_t handle) {
    return static_cast<int>(static_cast<std::intptr_t>(handle));
}

// Widened through the signed type, so a descriptor of -1 would become all ones, the value of
// NoHandle.
std::uintptr_t Handle(int fd) {
    return static_cast<std::uintptr_t>(static_cast<std::intptr_t>(fd));
}

// Whether `events` (or an error or hang-up, which the next call then reports) arrive in time. A
// signal that interrupts the wait does not shorten it.
SocketWait WaitFor(int fd, short events, milliseconds timeout) {
    // Fixed once, so a retry after a signal waits only for the rest: 200 ms interrupted after 150
    // leaves about 50.
    const auto deadline = steady_clock::now() + timeout;
    while (true) {
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - steady_clock::now());
        pollfd entry{fd, events, 0};
        // Clamped because poll takes a negative timeout as no limit; at zero it still checks the
        // socket once.
        const int ready = ::poll(&entry, 1, static_cast<int>(std::max(left, milliseconds::zero()).count()));
        if (ready > 0)
            return SocketWait::Ready;
        if (ready == 0)
            return SocketWait::TimedOut;
        if (errno != EINTR)
            return SocketWait::Failed;
    }
}

} // namespace

void StreamSocket::close() {
    if (m_handle != NoHandle)
        ::close(Fd(m_handle));
    m_handle = NoHandle;
}

bool StreamSocket::StartConnect(const std::string& host, uint16_t port) {
    close();
    EnsureSocketsStarted();
    const auto address = ResolveIPv4(host);
    if (!address)
        return false;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Held before connecting, so that after a refusal the descriptor is still closed by the next
    // close() or the destructor.
    m_handle = Handle(fd);
    const sockaddr_in peer = SocketAddress(address->s_addr, port);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0)
        return true;
    // Interrupted, a non-blocking connect goes on by itself, as one in progress does.
    return errno == EINPROGRESS || errno == EINTR;
}

SocketWait StreamSocket::WaitConnected(milliseconds timeout) const {
    if (!IsOpen())
        return SocketWait::Failed;
    const SocketWait wait = WaitFor(Fd(m_handle), POLLOUT, timeout);
    if (wait != SocketWait::Ready)
        return wait;
    // A socket also turns writable when its connect fails; SO_ERROR tells the two outcomes apart.
    int error = 0;
    socklen_t length = sizeof error;
    const bool connected =
        ::getsockopt(Fd(m_handle), SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
    return connected ? SocketWait::Ready : SocketWait::Failed;
}

bool StreamSocket::SendAll(std::string_view bytes, milliseconds timeout) const {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL: a peer that hung up gives an error here, not a SIGPIPE that ends the process.
        const ssize_t sent = ::send(Fd(m_handle), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            // The system may take only part: if 600 of 1000 bytes go, the next round sends the
            // last 400.
            bytes.remove_prefix(static_cast<size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
            WaitFor(Fd(m_handle), POLLOUT, timeout) == SocketWait::Ready)
            continue;
        return false;
    }
    return true;
}

SocketWait StreamSocket::WaitReadable(milliseconds timeout) const {
    if (!IsOpen())
        return SocketWait::Failed;
    return WaitFor(Fd(m_handle), POLLIN, timeout);
}

// The buffer needs room for at least one byte: with a capacity of 0, recv can return 0, which
// reads here as Closed.
SocketReceive StreamSocket::Receive(char* buffer, size_t capacity) const {
    const ssize_t received = ::recv(Fd(m_handle), buffer, capacity, 0);
    if (received > 0)
        return {SocketReceive::Status::Data, static_cast<size_t>(received)};
    if (received == 0)
        return {SocketReceive::Status::Closed, 0};
    if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
        return {SocketReceive::Status::Again, 0};
    return {SocketReceive::Status::Failed, 0};
}

LoopbackListener::LoopbackListener() {
    EnsureSocketsStarted();
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("no socket to listen on");
    // Owned from here on, so the throw below still closes the descriptor: a finished member is
    // destroyed even when the constructor fails.
    m_socket = StreamSocket(Handle(fd));
    // Port 0 lets the system choose; getsockname then writes the chosen port back into the same
    // structure.
    sockaddr_in address = SocketAddress(htonl(INADDR_LOOPBACK), 0);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot bind a socket to a loopback port");
    m_port = ntohs(address.sin_port);
}

LoopbackListener::~LoopbackListener() = default;

bool LoopbackListener::Listen(int backlog) const {
    return ::listen(Fd(m_socket.m_handle), backlog) == 0;
}

StreamSocket LoopbackListener::Accept(milliseconds timeout) {
    if (m_socket.WaitReadable(timeout) != SocketWait::Ready)
        return {};
    // The flags are given again because an accepted socket does not take them over from the
    // listening one. If the pending connection has gone meanwhile, the call fails at once instead
    // of blocking.
    const int fd = ::accept4(Fd(m_socket.m_handle), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    return fd < 0 ? StreamSocket() : StreamSocket(Handle(fd));
}

} // namespace tessel
