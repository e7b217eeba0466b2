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

std::string SystemError(int code = WSAGetLastError()) {
    return std::system_category().message(code);
}

SOCKET Handle(std::intptr_t handle) {
    return SOCKET(handle);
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
        ::bind(socket, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) {
        const std::string reason = SystemError();
        ::closesocket(socket);
        throw SocketBindError(port, reason);
    }
    m_handle = std::intptr_t(socket);
}

DatagramSocket::~DatagramSocket() {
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
    if (::sendto(Handle(m_handle), datagram.data(), int(datagram.size()), 0,
                 reinterpret_cast<const sockaddr*>(&to), sizeof to) == SOCKET_ERROR)
        return SystemError();
    return std::nullopt;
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
        timeval timeout{long(waitMs / 1000), long(waitMs % 1000 * 1000)};
        const int ready = ::select(0, &readable, nullptr, nullptr, &timeout);
        if (ready <= 0)
            return std::nullopt;
        std::string buffer(MaxDatagramBytes, '\0');
        sockaddr_in sender{};
        int senderLength = sizeof sender;
        int received = ::recvfrom(Handle(m_handle), buffer.data(), MaxDatagramBytes, 0,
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
