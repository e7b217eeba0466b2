#include "platform/udp_discovery_socket.h"

#include <QNetworkDatagram>

namespace tessel {

UdpDiscoverySocket::UdpDiscoverySocket(QObject* parent) : DiscoverySocket(parent) {
    // No address sharing: a second program on the port must be told, not silently share it.
    if (!m_socket.bind(QHostAddress::AnyIPv4, DiscoveryPort, QUdpSocket::DontShareAddress)) {
        throw SocketBindError("Cannot bind UDP port " + std::to_string(DiscoveryPort) + ": " +
                              m_socket.errorString().toStdString());
    }
    connect(&m_socket, &QUdpSocket::readyRead, this, &UdpDiscoverySocket::readPending);
}

void UdpDiscoverySocket::broadcast(const QByteArray& datagram) {
    m_socket.writeDatagram(datagram, QHostAddress::Broadcast, DiscoveryPort);
}

void UdpDiscoverySocket::readPending() {
    while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket.receiveDatagram();
        QHostAddress sender = datagram.senderAddress();
        bool isV4 = false;
        const quint32 v4 = sender.toIPv4Address(&isV4);
        emit datagramReceived(datagram.data(), isV4 ? QHostAddress(v4).toString() : sender.toString());
    }
}

} // namespace tessel
