#pragma once

#include "platform/datagram_socket.h"
#include "platform/discovery_socket.h"

#include <QSocketNotifier>

namespace tessel {

// The device list's socket: the platform's DatagramSocket, watched by the event loop. The program
// needs nothing more of a network library, so it loads none at start.
class UdpDiscoverySocket final : public DiscoverySocket {
    Q_OBJECT
  public:
    // Throws SocketBindError when the port is taken.
    explicit UdpDiscoverySocket(QObject* parent = nullptr);
    ~UdpDiscoverySocket() override;
    // Out of every adapter that can broadcast, as the adapter list reads now.
    void broadcast(const QByteArray& datagram) override;
    // To one address, across routers too.
    void sendTo(const QByteArray& datagram, const QString& address) override;

  private:
    void readPending();
    DatagramSocket m_socket;
    QSocketNotifier* m_readable;
};

} // namespace tessel
