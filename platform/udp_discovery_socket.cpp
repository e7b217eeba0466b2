#include "platform/udp_discovery_socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tessel {
namespace {

// Larger than any answer a box sends; a longer datagram is cut and then refused by its checks.
constexpr size_t MaxDatagramBytes = 65536;

sockaddr_in Ipv4(in_addr_t address) {
    sockaddr_in socketAddress{};
    socketAddress.sin_family = AF_INET;
    socketAddress.sin_port = htons(DiscoveryPort);
    socketAddress.sin_addr.s_addr = htonl(address);
    return socketAddress;
}

[[noreturn]] void ThrowBindError(int fd) {
    const std::string reason = std::strerror(errno);
    if (fd >= 0)
        ::close(fd);
    throw SocketBindError("Cannot bind UDP port " + std::to_string(DiscoveryPort) + ": " + reason);
}

} // namespace

UdpDiscoverySocket::UdpDiscoverySocket(QObject* parent)
    : DiscoverySocket(parent), m_fd(::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {
    if (m_fd < 0)
        ThrowBindError(m_fd);
    const int on = 1;
    // No SO_REUSEADDR: a second program on the port must be told, not silently share it.
    const sockaddr_in any = Ipv4(INADDR_ANY);
    if (::setsockopt(m_fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0 ||
        ::bind(m_fd, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0)
        ThrowBindError(m_fd);
    m_readable = new QSocketNotifier(qintptr(m_fd), QSocketNotifier::Read, this);
    connect(m_readable, &QSocketNotifier::activated, this, &UdpDiscoverySocket::readPending);
}

UdpDiscoverySocket::~UdpDiscoverySocket() {
    delete m_readable;
    ::close(m_fd);
}

void UdpDiscoverySocket::broadcast(const QByteArray& datagram) {
    const sockaddr_in everyone = Ipv4(INADDR_BROADCAST);
    // A broadcast that cannot leave (no network) finds no box; the list stays empty.
    (void)::sendto(m_fd, datagram.constData(), size_t(datagram.size()), 0,
                   reinterpret_cast<const sockaddr*>(&everyone), sizeof everyone);
}

void UdpDiscoverySocket::sendTo(const QByteArray& datagram, const QString& address) {
    sockaddr_in box = Ipv4(INADDR_ANY);
    if (::inet_pton(AF_INET, address.toLatin1().constData(), &box.sin_addr) != 1)
        return;
    (void)::sendto(m_fd, datagram.constData(), size_t(datagram.size()), 0,
                   reinterpret_cast<const sockaddr*>(&box), sizeof box);
}

void UdpDiscoverySocket::readPending() {
    QByteArray buffer(qsizetype(MaxDatagramBytes), Qt::Uninitialized);
    while (true) {
        sockaddr_in sender{};
        socklen_t senderLength = sizeof sender;
        const ssize_t received = ::recvfrom(m_fd, buffer.data(), MaxDatagramBytes, 0,
                                            reinterpret_cast<sockaddr*>(&sender), &senderLength);
        if (received < 0) {
            if (errno == EINTR)
                continue;
            return; // EAGAIN: nothing more waiting
        }
        char dotted[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &sender.sin_addr, dotted, sizeof dotted);
        emit datagramReceived(buffer.left(qsizetype(received)), QString::fromLatin1(dotted));
    }
}

} // namespace tessel
