/*
 * Turns the system's getifaddrs list into NetworkAdapter entries, one per IPv4 address that passes
 * the filters, copying what it needs as text before the list is freed.
 */
#include "platform/network_adapter.h"

#include "platform/ipv4_address.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace tessel {
namespace {

in_addr_t Ipv4Of(const sockaddr* address) {
    return reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr;
}

// An interface may be listed without an address or netmask, so null is ruled out before the family
// is read.
bool IsIpv4(const sockaddr* address) {
    return address != nullptr && address->sa_family == AF_INET;
}

} // namespace

std::vector<NetworkAdapter> NetworkAdapters() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return {};
    std::vector<NetworkAdapter> adapters;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (!IsIpv4(entry->ifa_addr) || !IsIpv4(entry->ifa_netmask))
            continue;
        if ((entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_LOOPBACK) != 0)
            continue;
        const in_addr_t address = Ipv4Of(entry->ifa_addr);
        const in_addr_t mask = Ipv4Of(entry->ifa_netmask);
        NetworkAdapter adapter{.address = DottedIPv4(address), .mask = DottedIPv4(mask)};
        // The subnet's broadcast address, from address and mask: the one the interface was given
        // is not always set (an address added without "brd").
        if ((entry->ifa_flags & IFF_BROADCAST) != 0)
            adapter.broadcast = DottedIPv4(address | ~mask);
        adapter.index = if_nametoindex(entry->ifa_name);
        adapters.push_back(std::move(adapter));
    }
    freeifaddrs(list);
    return adapters;
}

} // namespace tessel
