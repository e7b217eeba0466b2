#pragma once

#include "platform/network_adapter.h"

#include <optional>
#include <string>

namespace tessel {

// True when both addresses give the same network text under the mask, octet by octet.
bool SameSubnet(const std::string& deviceAddress, const std::string& localAddress, const std::string& mask);

// The subnet test of the device list: against the PC's first adapter; true when there is no
// adapter, since then nothing can be told.
bool CheckSubNet(const std::string& deviceAddress, const std::optional<AdapterAddress>& firstAdapter);

} // namespace tessel
