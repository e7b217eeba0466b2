#include "platform/network_adapter.h"

#include "platform/ipv4_address.h"
#include "platform/windows/adapter_info.h"

#include <optional>
#include <ws2tcpip.h>

namespace tessel {
namespace {

// Enough for a handful of adapters; more is asked for when the list is longer.
constexpr ULONG FirstBufferBytes = 16 * sizeof(IP_ADAPTER_INFO);
// Adapters can appear between two calls; after this many the list is taken as unreadable.
constexpr int MostTries = 5;

std::optional<ULONG> Parsed(const char* dotted) {
    const std::optional<in_addr> address = ParseIPv4(dotted);
    if (!address)
        return std::nullopt;
    return address->s_addr;
}

void AppendAddresses(const IP_ADAPTER_INFO& info, std::vector<NetworkAdapter>& adapters) {
    if (info.Type == MIB_IF_TYPE_LOOPBACK)
        return;
    for (const IP_ADDR_STRING* entry = &info.IpAddressList; entry != nullptr; entry = entry->Next) {
        const std::optional<ULONG> address = Parsed(entry->IpAddress.String);
        const std::optional<ULONG> mask = Parsed(entry->IpMask.String);
        if (!address || !mask || *address == 0)
            continue;
        NetworkAdapter adapter{
            .address = DottedIPv4(*address), .mask = DottedIPv4(*mask), .index = unsigned(info.Index)};
        // The list tells no broadcast address: it is the subnet's, unless the subnet is one host
        // or the link has no one else on it.
        if (*mask != 0xFFFFFFFFU && info.Type != MIB_IF_TYPE_PPP)
            adapter.broadcast = DottedIPv4(*address | ~*mask);
        adapters.push_back(std::move(adapter));
    }
}

} // namespace

std::vector<NetworkAdapter> AdaptersFromInfo(const AdaptersInfoCall& call) {
    std::vector<unsigned char> buffer(FirstBufferBytes);
    for (int tries = 0; tries < MostTries; ++tries) {
        ULONG size = ULONG(buffer.size());
        auto* first = reinterpret_cast<IP_ADAPTER_INFO*>(buffer.data());
        const ULONG result = call(first, &size);
        if (result == ERROR_BUFFER_OVERFLOW && size > buffer.size()) {
            buffer.resize(size);
            continue;
        }
        if (result != ERROR_SUCCESS)
            return {}; // ERROR_NO_DATA: no adapter; anything else: nothing can be told
        std::vector<NetworkAdapter> adapters;
        for (const IP_ADAPTER_INFO* info = first; info != nullptr; info = info->Next)
            AppendAddresses(*info, adapters);
        return adapters;
    }
    return {};
}

std::vector<NetworkAdapter> NetworkAdapters() {
    return AdaptersFromInfo(
        [](IP_ADAPTER_INFO* buffer, ULONG* size) { return ::GetAdaptersInfo(buffer, size); });
}

} // namespace tessel
