#pragma once

#include <optional>
#include <string>

namespace tessel {

// Address and mask of the PC's first network adapter, as dotted texts.
struct AdapterAddress {
    std::string address;
    std::string mask;
};

// The first interface that is up, is not loopback and has an IPv4 address; none when there is none.
std::optional<AdapterAddress> FirstAdapterAddress();

} // namespace tessel
