#include "sim/box.h"

namespace tessel::sim {

// The box remembers how it came from the factory, for its factory defaults command; the test
// faults are no part of that.
Box::Box(BoxState state) : m_state(std::move(state)) {
    BoxState factory = m_state;
    factory.commandsToFail = 0;
    factory.failingCommand = 0;
    m_state.factory = std::make_shared<const BoxState>(std::move(factory));
}

SiteReply Box::Respond(const SiteRequest& request, const SiteBehaviour& behaviour, SimClock::time_point now) {
    const std::lock_guard lock(m_mutex);
    return RespondTo(m_state, request, behaviour, now);
}

AuthCheck Box::Authorize(std::optional<std::string_view> header) const {
    const std::lock_guard lock(m_mutex);
    return CheckBasicAuthorization(header, m_state.user, m_state.password);
}

bool Box::Silent(SimClock::time_point now) const {
    const std::lock_guard lock(m_mutex);
    // The end is exclusive: at exactly `silentUntil` the box answers again.
    return now < m_state.silentUntil;
}

std::string Box::Address() const {
    const std::lock_guard lock(m_mutex);
    return m_state.network.address;
}

DiscoveryReplyFields Box::Identity() const {
    const std::lock_guard lock(m_mutex);
    return DiscoveryIdentity(m_state);
}

std::vector<ServedShare> Box::Shares() const {
    const std::lock_guard lock(m_mutex);
    return ServedShares(m_state);
}

bool IsDiscoveryRequest(std::string_view datagram) {
    // The size is tested first, so that datagram[0] is not read from an empty datagram.
    return datagram.size() == DiscoveryDatagramSize && datagram[0] == DiscoveryRequest()[0] &&
           !ParseDiscoveryReply(datagram);
}

} // namespace tessel::sim
