#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace tessel::testing {

// A TCP listener on one address and port of the test's own namespace (a box's web port on a
// loopback address), serving one short connection at a time: the system's side of the canned
// servers of the widget tests. The POSIX side and the Winsock side sit beside this header.
class FixedPortListener final {
  public:
    FixedPortListener(const std::string& address, uint16_t port);
    ~FixedPortListener();
    FixedPortListener(const FixedPortListener&) = delete;
    FixedPortListener& operator=(const FixedPortListener&) = delete;

    bool listening() const;
    // Waits up to `wait` for a connection; reads its request head (bounded in time), sends what
    // `answer` makes of it and closes the connection. False when no connection came.
    bool serveOne(std::chrono::milliseconds wait,
                  const std::function<std::string(const std::string&)>& answer) const;

  private:
    std::intptr_t m_socket = -1;
};

} // namespace tessel::testing
