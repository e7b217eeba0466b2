#include "core/discovery/subnet.h"

#include "platform/conversion.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace tessel {
namespace {

// Four octets: each is the text before the next ".", the last one whatever is left.
std::array<int, 4> Octets(std::string text) {
    std::array<int, 4> octets{};
    for (int& octet : octets) {
        const size_t dot = text.find('.');
        if (dot == std::string::npos) {
            octet = StrToInt(text);
            text.clear();
        } else {
            octet = StrToInt(text.substr(0, dot));
            text.erase(0, dot + 1);
        }
    }
    return octets;
}

std::string NetworkText(const std::array<int, 4>& address, const std::array<int, 4>& mask) {
    std::string text;
    for (size_t i = 0; i < address.size(); ++i)
        text += std::to_string(address[i] & mask[i]) + ".";
    return text;
}

} // namespace

bool SameSubnet(const std::string& deviceAddress, const std::string& localAddress, const std::string& mask) {
    const auto maskOctets = Octets(mask);
    return NetworkText(Octets(deviceAddress), maskOctets) == NetworkText(Octets(localAddress), maskOctets);
}

bool CheckSubNet(const std::string& deviceAddress, const std::optional<AdapterAddress>& firstAdapter) {
    if (!firstAdapter)
        return true;
    return SameSubnet(deviceAddress, firstAdapter->address, firstAdapter->mask);
}

} // namespace tessel
