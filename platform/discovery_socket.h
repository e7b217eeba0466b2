#pragma once

#include "platform/datagram_socket.h"

#include <QByteArray>
#include <QObject>
#include <QString>

namespace tessel {

// The socket of the device list: bound to UDP 14675 on every address, broadcast allowed,
// each datagram handed to the GUI thread with its sender's dotted address.
class DiscoverySocket : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    ~DiscoverySocket() override = default;
    // Sends the buffer to port 14675 of every adapter's LAN, once per adapter.
    virtual void broadcast(const QByteArray& datagram) = 0;
    // Sends the buffer to one dotted address, port 14675: a box behind a router answers it.
    virtual void sendTo(const QByteArray& datagram, const QString& address) = 0;

  signals:
    void datagramReceived(const QByteArray& datagram, const QString& sender);
};

} // namespace tessel
