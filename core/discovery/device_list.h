#pragma once

#include "core/discovery/datagram.h"

#include <string>
#include <string_view>
#include <vector>

namespace tessel {

struct DeviceRow {
    std::string address;
    DiscoveryReplyFields fields;
};

// The boxes found by one search, in the order their first answers arrived.
class DeviceList final {
  public:
    // Adds a row for a valid answer from an address not listed yet; returns it, or null when
    // the datagram is dropped.
    const DeviceRow* accept(std::string_view datagram, const std::string& sender);
    void clear() { m_rows.clear(); }
    const std::vector<DeviceRow>& rows() const { return m_rows; }
    bool isListed(const std::string& address) const;

  private:
    std::vector<DeviceRow> m_rows;
};

} // namespace tessel
