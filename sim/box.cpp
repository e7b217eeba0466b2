#include "sim/box.h"

namespace tessel {

SiteReply Box::Respond(const SiteRequest& request, const SiteBehaviour& behaviour, SimClock::time_point now) {
    const std::lock_guard lock(m_mutex);
    return RespondTo(m_state, request, behaviour, now);
}

AuthCheck Box::Authorize(std::optional<std::string_view> header) const {
    const std::lock_guard lock(m_mutex);
    return CheckBasicAuthorization(header, m_state.user, m_state.password);
}

std::string Box::Address() const {
    const std::lock_guard lock(m_mutex);
    return m_state.network.address;
}

DiscoveryReplyFields Box::Identity() const {
    const std::lock_guard lock(m_mutex);
    return DiscoveryIdentity(m_state);
}

bool IsDiscoveryRequest(std::string_view datagram) {
    return datagram.size() == DiscoveryDatagramSize && datagram[0] == DiscoveryRequest()[0] &&
           !ParseDiscoveryReply(datagram);
}

} // namespace tessel
