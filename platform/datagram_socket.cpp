#include "platform/datagram_socket.h"

#include "platform/ipv4_address.h"
#include "platform/socket_startup.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tessel {
namespace {

// Larger than any answer a box sends; a longer datagram is cut and then refused by its checks.
constexpr size_t MaxDatagramBytes = 65536;
// A socket's default buffer holds a little over 200 requests that wait for ARP, each for about
// 3 s; at the search's 1000 requests a second that is 3000 waiting at most, which 16 buffers hold.
constexpr size_t MaxOverflowSockets = 16;

std::string SystemError() {
    return std::strerror(errno);
}

ssize_t SendRetryingInterrupts(int fd, const msghdr& message, int flags = 0) {
    ssize_t sent = 0;
    do {
        sent = ::sendmsg(fd, &message, MSG_NOSIGNAL | flags);
    } while (sent < 0 && errno == EINTR);
    return sent;
}

bool BufferFull() {
    return errno == EAGAIN || errno == EWOULDBLOCK;
}

msghdr MessageTo(sockaddr_in& to, iovec& bytes) {
    msghdr message{};
    message.msg_name = &to;
    message.msg_namelen = sizeof to;
    message.msg_iov = &bytes;
    message.msg_iovlen = 1;
    return message;
}

} // namespace

DatagramSocket::DatagramSocket(std::uint16_t port) : m_handle(-1), m_port(port) {
    EnsureSocketsStarted();
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("cannot create a UDP socket: " + SystemError());
    const int on = 1;
    // No SO_REUSEADDR: a second program on the port must be told, not silently share it.
    const sockaddr_in any = SocketAddress(htonl(INADDR_ANY), port);
    if (::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0 ||
        ::bind(fd, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) {
        const std::string reason = SystemError();
        ::close(fd);
        throw SocketBindError(port, reason);
    }
    m_handle = fd;
}

DatagramSocket::~DatagramSocket() {
    for (const std::intptr_t overflow : m_overflow)
        ::close(int(overflow));
    ::close(int(m_handle));
}

// Each adapter gets the limited broadcast 255.255.255.255, sent out of that interface by naming
// it (and its address as the source) in IP_PKTINFO. Not the adapter's directed broadcast: a box
// still set to an address of another subnet (a new box with its factory address) drops a
// broadcast for a subnet it is not in, but takes the limited broadcast on the same wire, and such
// a box must be listed (with the subnet warning) as the single broadcast always listed it.
SendReport DatagramSocket::broadcastOnEveryAdapter(std::string_view datagram,
                                                   const std::vector<NetworkAdapter>& adapters) {
    SendReport report;
    sockaddr_in everyone = SocketAddress(htonl(INADDR_BROADCAST), m_port);
    for (const NetworkAdapter& adapter : adapters) {
        const std::optional<in_addr> source = ParseIPv4(adapter.address);
        if (!adapter.canBroadcast() || !source)
            continue;
        iovec bytes{const_cast<char*>(datagram.data()), datagram.size()};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
        msghdr message{};
        message.msg_name = &everyone;
        message.msg_namelen = sizeof everyone;
        message.msg_iov = &bytes;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        cmsghdr* header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = IPPROTO_IP;
        header->cmsg_type = IP_PKTINFO;
        header->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
        in_pktinfo info{};
        info.ipi_ifindex = int(adapter.index);
        info.ipi_spec_dst = *source;
        std::memcpy(CMSG_DATA(header), &info, sizeof info);
        if (SendRetryingInterrupts(int(m_handle), message) < 0) {
            if (report.failed++ == 0)
                report.firstError = adapter.address + ": " + SystemError();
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
    sockaddr_in to = SocketAddress(target->s_addr, m_port);
    iovec bytes{const_cast<char*>(datagram.data()), datagram.size()};
    if (SendRetryingInterrupts(int(m_handle), MessageTo(to, bytes), MSG_DONTWAIT) >= 0)
        return std::nullopt;
    if (!BufferFull())
        return SystemError();
    return sendFromOverflow(datagram, &to);
}

std::optional<std::string> DatagramSocket::sendFromOverflow(std::string_view datagram, const void* address) {
    sockaddr_in to = *static_cast<const sockaddr_in*>(address);
    iovec bytes{const_cast<char*>(datagram.data()), datagram.size()};
    for (size_t next = 0;; ++next) {
        if (next == m_overflow.size()) {
            if (m_overflow.size() == MaxOverflowSockets)
                return "the send buffers are full";
            // Any free port: a box answers to 14675 or to the port the request came from, and
            // receive() reads both.
            const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            if (fd < 0)
                return SystemError();
            m_overflow.push_back(fd);
        }
        if (SendRetryingInterrupts(int(m_overflow[next]), MessageTo(to, bytes), MSG_DONTWAIT) >= 0)
            return std::nullopt;
        if (!BufferFull())
            return SystemError();
    }
}

// Not const: taking a datagram changes what the socket holds.
std::optional<ReceivedDatagram>
DatagramSocket::receive(std::chrono::milliseconds wait) { // NOLINT(readability-make-member-function-const)
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        std::vector<pollfd> waiting{{int(m_handle), POLLIN, 0}};
        for (const std::intptr_t overflow : m_overflow)
            waiting.push_back({int(overflow), POLLIN, 0});
        const int ready =
            ::poll(waiting.data(), nfds_t(waiting.size()), int(std::max<long long>(left.count(), 0)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return std::nullopt;
        const auto readable = std::find_if(waiting.begin(), waiting.end(),
                                           [](const pollfd& socket) { return socket.revents != 0; });
        std::string buffer(MaxDatagramBytes, '\0');
        sockaddr_in sender{};
        socklen_t senderLength = sizeof sender;
        const ssize_t received = ::recvfrom(readable->fd, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                            reinterpret_cast<sockaddr*>(&sender), &senderLength);
        if (received < 0) {
            // Interrupted, or nothing after all: look again while there is time.
            if (std::chrono::steady_clock::now() >= deadline)
                return std::nullopt;
            continue;
        }
        buffer.resize(size_t(received));
        return ReceivedDatagram{std::move(buffer), DottedIPv4(sender.sin_addr.s_addr)};
    }
}

} // namespace tessel
