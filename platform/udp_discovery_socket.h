#pragma once

#include "platform/discovery_socket.h"

#include <QUdpSocket>
#include <memory>
#include <stdexcept>

namespace tessel {

class SocketBindError final : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class UdpDiscoverySocket final : public DiscoverySocket {
    Q_OBJECT
  public:
    // Throws SocketBindError when the port is taken.
    explicit UdpDiscoverySocket(QObject* parent = nullptr);
    void broadcast(const QByteArray& datagram) override;

  private:
    void readPending();
    QUdpSocket m_socket;
};

} // namespace tessel
