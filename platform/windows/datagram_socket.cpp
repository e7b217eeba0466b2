#include "platform/datagram_socket.h"

#include "platform/ipv4_address.h"
#include "platform/socket_startup.h"

#include <algorithm>
#include <system_error>
#include <winsock2.h>
#include <ws2tcpip.h>

namespace tessel {
namespace {

// Larger than any answer a box sends; a longer datagram is cut and then refused by its checks.
constexpr int MaxDatagramBytes = 65536;
// Requests that wait for ARP fill a socket's buffer after a few hundred (see sendTo); at the
// search's 1000 requests a second 16 buffers hold all that can wait at once.
constexpr size_t MaxOverflowSockets = 16;

std::string SystemError(int code = WSAGetLastError()) {
    return std::system_category().message(code);
}

SOCKET Handle(std::intptr_t handle) {
    return SOCKET(handle);
}

// Sends never wait: a full buffer is told as WSAEWOULDBLOCK.
bool MakeNonBlocking(SOCKET socket) {
    u_long nonBlocking = 1;
    return ::ioctlsocket(socket, FIONBIO, &nonBlocking) == 0;
}

bool SendOnce(SOCKET socket, std::string_view datagram, const sockaddr_in& to) {
    return ::sendto(socket, datagram.data(), int(datagram.size()), 0, reinterpret_cast<const sockaddr*>(&to),
                    sizeof to) != SOCKET_ERROR;
}

} // namespace

DatagramSocket::DatagramSocket(std::uint16_t port) : m_handle(std::intptr_t(INVALID_SOCKET)), m_port(port) {
    EnsureSocketsStarted();
    const SOCKET socket = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (socket == INVALID_SOCKET)
        throw std::runtime_error("cannot create a UDP socket: " + SystemError());
    const BOOL on = TRUE;
    const char* onBytes = reinterpret_cast<const char*>(&on);
    // Exclusive: no other program may bind the port beside us, as no SO_REUSEADDR does on POSIX.
    const sockaddr_in any = SocketAddress(htonl(INADDR_ANY), port);
    if (::setsockopt(socket, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, onBytes, sizeof on) != 0 ||
        ::setsockopt(socket, SOL_SOCKET, SO_BROADCAST, onBytes, sizeof on) != 0 ||
        ::bind(socket, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0 ||
        !MakeNonBlocking(socket)) {
        const std::string reason = SystemError();
        ::closesocket(socket);
        throw SocketBindError(port, reason);
    }
    m_handle = std::intptr_t(socket);
}

DatagramSocket::~DatagramSocket() {
    for (const std::intptr_t overflow : m_overflow)
        ::closesocket(Handle(overflow));
    ::closesocket(Handle(m_handle));
}

// Each adapter gets its directed broadcast (address OR NOT mask), which Windows routes out of
// the adapter that owns the subnet. Windows sends the limited broadcast 255.255.255.255 out of one
// interface only and offers no per-send choice of interface for it that every Windows (and Wine)
// honours, so the directed broadcast is the one that reaches every adapter's LAN. A box whose
// address lies outside every adapter's subnet hears it only if it takes such broadcasts.
SendReport DatagramSocket::broadcastOnEveryAdapter(std::string_view datagram,
                                                   const std::vector<NetworkAdapter>& adapters) {
    SendReport report;
    for (const NetworkAdapter& adapter : adapters) {
        if (!adapter.canBroadcast())
            continue;
        if (const std::optional<std::string> error = sendTo(datagram, adapter.broadcast)) {
            if (report.failed++ == 0)
                report.firstError = adapter.broadcast + ": " + *error;
        } else {
            ++report.sent;
        }
    }
    return report;
}

std::optional<std::string> DatagramSocket::sendTo(std::string_view datagram, const std::string& address) {
    const std::optional<in_addr> target = ParseIPv4(address);
    if (!target)
        return "not an IPv4 address";
    const sockaddr_in to = SocketAddress(target->s_addr, m_port);
    if (SendOnce(Handle(m_handle), datagram, to))
        return std::nullopt;
    if (WSAGetLastError() != WSAEWOULDBLOCK)
        return SystemError();
    return sendFromOverflow(datagram, &to);
}

std::optional<std::string> DatagramSocket::sendFromOverflow(std::string_view datagram, const void* address) {
    const sockaddr_in& to = *static_cast<const sockaddr_in*>(address);
    for (size_t next = 0;; ++next) {
        if (next == m_overflow.size()) {
            if (m_overflow.size() == MaxOverflowSockets)
                return "the send buffers are full";
            // Any free port: a box answers to 14675 or to the port the request came from, and
            // receive() reads both.
            const SOCKET socket = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
            if (socket == INVALID_SOCKET)
                return SystemError();
            m_overflow.push_back(std::intptr_t(socket));
            if (!MakeNonBlocking(socket))
                return SystemError();
        }
        if (SendOnce(Handle(m_overflow[next]), datagram, to))
            return std::nullopt;
        if (WSAGetLastError() != WSAEWOULDBLOCK)
            return SystemError();
    }
}

std::optional<ReceivedDatagram> DatagramSocket::receive(std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const long long waitMs = std::max<long long>(left.count(), 0);
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(Handle(m_handle), &readable);
        for (const std::intptr_t overflow : m_overflow)
            FD_SET(Handle(overflow), &readable);
        timeval timeout{long(waitMs / 1000), long(waitMs % 1000 * 1000)};
        const int ready = ::select(0, &readable, nullptr, nullptr, &timeout);
        if (ready <= 0)
            return std::nullopt;
        SOCKET from = Handle(m_handle);
        for (const std::intptr_t overflow : m_overflow)
            if (FD_ISSET(Handle(overflow), &readable))
                from = Handle(overflow);
        if (FD_ISSET(Handle(m_handle), &readable))
            from = Handle(m_handle);
        std::string buffer(MaxDatagramBytes, '\0');
        sockaddr_in sender{};
        int senderLength = sizeof sender;
        int received = ::recvfrom(from, buffer.data(), MaxDatagramBytes, 0,
                                  reinterpret_cast<sockaddr*>(&sender), &senderLength);
        // A datagram longer than the buffer comes cut, as on POSIX.
        if (received == SOCKET_ERROR && WSAGetLastError() == WSAEMSGSIZE)
            received = MaxDatagramBytes;
        if (received == SOCKET_ERROR) {
            // An earlier send's "port unreachable" (WSAECONNRESET) is no datagram: look again
            // while there is time.
            if (std::chrono::steady_clock::now() >= deadline)
                return std::nullopt;
            continue;
        }
        buffer.resize(size_t(received));
        return ReceivedDatagram{std::move(buffer), DottedIPv4(sender.sin_addr.s_addr)};
    }
}

} // namespace tessel
