#include "core/discovery/device_list.h"

#include <algorithm>

namespace tessel {

const DeviceRow* DeviceList::accept(std::string_view datagram, const std::string& sender) {
    auto fields = ParseDiscoveryReply(datagram);
    if (!fields || isListed(sender))
        return nullptr;
    m_rows.push_back(DeviceRow{sender, std::move(*fields)});
    return &m_rows.back();
}

// The first answer from an address wins: every listed row is compared, first to last.
bool DeviceList::isListed(const std::string& address) const {
    return std::any_of(m_rows.begin(), m_rows.end(),
                       [&](const DeviceRow& row) { return row.address == address; });
}

} // namespace tessel
