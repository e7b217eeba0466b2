#pragma once

#include <string>
#include <vector>

namespace tessel {

// One IPv4 address of one of the PC's network adapters, as dotted texts.
struct NetworkAdapter {
    std::string address{};
    std::string mask{};
    // The adapter's directed broadcast address; empty when the adapter cannot broadcast
    // (a point-to-point link, a single-host mask).
    std::string broadcast{};
    // The system's index of the interface; 0 when not known.
    unsigned index = 0;

    bool canBroadcast() const { return !broadcast.empty(); }
};

// Every IPv4 address of every adapter that is up and is not loopback, in the system's order;
// an adapter with several addresses gives one entry each. Empty when there is none or the
// system cannot tell.
std::vector<NetworkAdapter> NetworkAdapters();

} // namespace tessel
