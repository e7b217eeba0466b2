#pragma once

#include "core/discovery/datagram.h"
#include "sim/site.h"

#include <mutex>
#include <string>

namespace tessel::sim {

// One simulated box, shared by its web server's worker threads and the discovery responder.
class Box final {
  public:
    explicit Box(BoxState state);

    SiteReply Respond(const SiteRequest& request, const SiteBehaviour& behaviour, SimClock::time_point now);
    std::string Address() const;
    // Judges the Authorization header of a request that does not go through Respond.
    AuthCheck Authorize(std::optional<std::string_view> header) const;
    DiscoveryReplyFields Identity() const;
    std::vector<ServedShare> Shares() const;
    // Restarting after a reboot: neither its web server nor its discovery answers.
    bool Silent(SimClock::time_point now) const;

  private:
    mutable std::mutex m_mutex;
    BoxState m_state;
};

// A discovery request: 72 bytes, first byte 1 and an empty firmware field. Answers of other boxes
// carry a firmware version and are not requests.
bool IsDiscoveryRequest(std::string_view datagram);

} // namespace tessel::sim
