#pragma once

#include "sim/box.h"
#include "sim/unique_fd.h"

#include <netinet/in.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tessel::sim {

constexpr int DiscoveryPort = 14675;

// Answers discovery requests for every box of the process from one socket on all addresses. A
// request sent to one box's address is answered by that box alone; a broadcast is answered once by
// every box. Each answer leaves from its box's current address, so a box that moved answers from
// its new one.
class DiscoveryResponder final {
  public:
    DiscoveryResponder(std::vector<Box*> boxes, bool silent);
    ~DiscoveryResponder();

    // The error text when the port cannot be bound, or when a box's address is not one of this
    // host's, so that answers could never leave from it.
    std::optional<std::string> Bind();
    void Start();
    void Stop();

  private:
    void Serve();
    void Answer(const std::string& requestedAddress, const sockaddr_in& requester) const;

    const std::vector<Box*> m_boxes;
    const bool m_silent;
    UniqueFd m_socket;
    Wakeup m_stop;
    std::thread m_thread;
};

} // namespace tessel::sim
