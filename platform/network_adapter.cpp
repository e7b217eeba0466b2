#include "platform/network_adapter.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace tessel {
namespace {

in_addr_t Ipv4Of(const sockaddr* address) {
    return reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr;
}

std::string DottedText(in_addr_t networkOrderAddress) {
    char text[INET_ADDRSTRLEN] = {};
    const in_addr address{networkOrderAddress};
    inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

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
        NetworkAdapter adapter{.address = DottedText(address), .mask = DottedText(mask)};
        // The subnet's broadcast address, from address and mask: the one the interface was given
        // is not always set (an address added without "brd").
        if ((entry->ifa_flags & IFF_BROADCAST) != 0)
            adapter.broadcast = DottedText(address | ~mask);
        adapter.index = if_nametoindex(entry->ifa_name);
        adapters.push_back(std::move(adapter));
    }
    freeifaddrs(list);
    return adapters;
}

} // namespace tessel
