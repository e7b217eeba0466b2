#pragma once

#include "platform/network_adapter.h"

#include <functional>
#include <iphlpapi.h>
#include <winsock2.h>

namespace tessel {

// GetAdaptersInfo's shape, so tests can stand in for the system's list.
using AdaptersInfoCall = std::function<ULONG(IP_ADAPTER_INFO* buffer, ULONG* size)>;

// The adapter list read through the given call: the buffer grows to the size the call asks for as
// long as it answers ERROR_BUFFER_OVERFLOW (a few times at most, for adapters that come and go
// meanwhile). Adapters without an address (0.0.0.0, not connected) and loopback are left out.
std::vector<NetworkAdapter> AdaptersFromInfo(const AdaptersInfoCall& call);

} // namespace tessel
