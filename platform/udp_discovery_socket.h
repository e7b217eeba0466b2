#pragma once

#include "platform/discovery_socket.h"

#include <QSocketNotifier>
#include <stdexcept>

namespace tessel {

class SocketBindError final : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The device list's socket on the system's own UDP socket, watched by the event loop. The program
// needs nothing more of a network library, so it loads none at start.
class UdpDiscoverySocket final : public DiscoverySocket {
    Q_OBJECT
  public:
    // Throws SocketBindError when the port is taken.
    explicit UdpDiscoverySocket(QObject* parent = nullptr);
    ~UdpDiscoverySocket() override;
    void broadcast(const QByteArray& datagram) override;
    void sendTo(const QByteArray& datagram, const QString& address) override;

  private:
    void readPending();
    int m_fd;
    QSocketNotifier* m_readable;
};

} // namespace tessel
