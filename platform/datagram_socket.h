#pragma once

#include "platform/network_adapter.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tessel {

constexpr std::uint16_t DiscoveryPort = 14675;

// The port could not be bound (most often: another program holds it).
class SocketBindError final : public std::runtime_error {
  public:
    SocketBindError(std::uint16_t port, const std::string& reason)
        : std::runtime_error("Cannot bind UDP port " + std::to_string(port) + ": " + reason),
          m_reason(reason) {}
    // The system's words for why.
    const std::string& reason() const { return m_reason; }

  private:
    std::string m_reason;
};

// One datagram taken from the socket.
struct ReceivedDatagram {
    std::string bytes;
    // The sender's IPv4 address as dotted text.
    std::string sender;
};

// How a send to several places went.
struct SendReport {
    int sent = 0;
    int failed = 0;
    // The system's words for the first failure; empty when none failed.
    std::string firstError;
};

// The discovery search's socket, the same for the windows and the command line: UDP on the given
// port of every local address, broadcast allowed, not shared with another socket, so a port that
// is taken is told at once instead of answers going astray. Requests leave from this socket, so
// the boxes answer to it. Sends never block (see sendTo); receive() waits only as long as it is told.
class DatagramSocket final {
  public:
    // Throws SocketBindError when the port cannot be bound, std::runtime_error when the system
    // gives no socket at all.
    explicit DatagramSocket(std::uint16_t port = DiscoveryPort);
    ~DatagramSocket();
    DatagramSocket(const DatagramSocket&) = delete;
    DatagramSocket& operator=(const DatagramSocket&) = delete;

    // Sends the datagram once out of every adapter that can broadcast, to the port on that
    // adapter's LAN (how depends on the system; see the sources). Adapters that cannot broadcast
    // are passed over and not counted.
    SendReport broadcastOnEveryAdapter(std::string_view datagram,
                                       const std::vector<NetworkAdapter>& adapters);

    // Sends the datagram to the port of one dotted IPv4 address without waiting; the system's words
    // when it could not be sent. A datagram to an address of the PC's own LAN that no host answers
    // ARP for stays in the system for about 3 s, counted against its socket's send buffer: a range
    // of such addresses fills the buffer after a few hundred, and a blocking send then waits for
    // the oldest to give up (a /22 took 13.5 s instead of 1 s). When the buffer is full the
    // datagram leaves from an overflow socket with a buffer of its own, so a range keeps its pace;
    // receive() takes the answers of every socket, whichever port a box answers to.
    std::optional<std::string> sendTo(std::string_view datagram, const std::string& address);

    // The next datagram, waiting at most the given time for it (zero: only what is already
    // waiting); none when nothing came in that time.
    std::optional<ReceivedDatagram> receive(std::chrono::milliseconds wait);

    // The system's handle of the socket, for an event loop to watch it (QSocketNotifier).
    std::intptr_t nativeHandle() const { return m_handle; }
    std::uint16_t port() const { return m_port; }

  private:
    // Sends from the first overflow socket that takes the datagram, opening one more when none
    // does, up to a bound; none when it left, else the system's words.
    std::optional<std::string> sendFromOverflow(std::string_view datagram, const void* address);

    std::intptr_t m_handle;
    std::uint16_t m_port;
    std::vector<std::intptr_t> m_overflow;
};

} // namespace tessel
