#include "platform/udp_discovery_socket.h"

#include <chrono>

namespace tessel {

UdpDiscoverySocket::UdpDiscoverySocket(QObject* parent)
    : DiscoverySocket(parent),
      m_readable(new QSocketNotifier(qintptr(m_socket.nativeHandle()), QSocketNotifier::Read, this)) {
    connect(m_readable, &QSocketNotifier::activated, this, &UdpDiscoverySocket::readPending);
}

UdpDiscoverySocket::~UdpDiscoverySocket() {
    // The notifier goes before the socket it watches.
    delete m_readable;
}

void UdpDiscoverySocket::broadcast(const QByteArray& datagram) {
    // A broadcast that cannot leave (no network) finds no box; the list stays empty.
    (void)m_socket.broadcastOnEveryAdapter(std::string_view(datagram.constData(), size_t(datagram.size())),
                                           NetworkAdapters());
}

// A request the system refused to send (no route to the address) finds no box: the dialog's
// wait then tells that nobody answered.
void UdpDiscoverySocket::sendTo(const QByteArray& datagram, const QString& address) {
    (void)m_socket.sendTo(std::string_view(datagram.constData(), size_t(datagram.size())),
                          address.toStdString());
}

void UdpDiscoverySocket::readPending() {
    while (std::optional<ReceivedDatagram> datagram = m_socket.receive(std::chrono::milliseconds(0)))
        emit datagramReceived(QByteArray::fromStdString(datagram->bytes),
                              QString::fromLatin1(datagram->sender));
}

} // namespace tessel
