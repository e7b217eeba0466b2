#pragma once

#include "platform/network_adapter.h"

#include <string>
#include <string_view>
#include <vector>

namespace tessel {

// True when both addresses give the same network text under the mask, octet by octet.
bool SameSubnet(const std::string& deviceAddress, const std::string& localAddress, const std::string& mask);

// The subnet test of the device list: true when the device lies in the subnet of any of the PC's
// adapters, and true when there is no adapter, since then nothing can be told.
bool CheckSubNet(const std::string& deviceAddress, const std::vector<NetworkAdapter>& adapters);

// The widest range a search by address takes: /20, 4,094 host addresses.
constexpr int WidestSearchPrefix = 20;

// The host addresses of a range written "a.b.c.d/p", in ascending order, for a search by address.
// Host bits in the address are ignored (192.168.1.77/24 is 192.168.1.0/24). The network and
// broadcast addresses are left out, except in a /31 and a /32, which have none. Throws
// std::invalid_argument, saying why, when the text is no such range or the range is wider than
// WidestSearchPrefix.
std::vector<std::string> RangeHostAddresses(std::string_view range);

} // namespace tessel
