/*
 * Answers two questions about IPv4 addresses: whether a device shares a subnet with one of the
 * PC's adapters, and which hosts a written range contains. The subnet test masks both addresses
 * octet by octet and compares the resulting texts. The range expansion uses a stricter parser,
 * turns the address into one 32-bit number, computes the first and last host from it and formats
 * each host back into dotted text.
 */
#include "core/discovery/subnet.h"

#include "platform/conversion.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>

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

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A decimal number of 1 to `longest` digits, at most `largest`; none otherwise.
std::optional<std::uint32_t> Number(std::string_view text, size_t longest, std::uint32_t largest) {
    // The length limit also keeps the sum below from overflowing: callers allow at most 3 digits,
    // so it stays under 1000.
    if (text.empty() || text.size() > longest || !std::all_of(text.begin(), text.end(), IsDigit))
        return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text)
        value = value * 10 + std::uint32_t(c - '0');
    if (value > largest)
        return std::nullopt;
    return value;
}

// A strict dotted IPv4 address: four numbers 0..255, nothing else.
std::optional<std::uint32_t> DottedValue(std::string_view text) {
    constexpr std::uint32_t LargestOctet = 255;
    std::uint32_t value = 0;
    for (int part = 0; part < 4; ++part) {
        // The fourth part takes the whole rest, so a trailing dot or a fifth number ends up in it
        // and fails the digit test.
        const size_t dot = part < 3 ? text.find('.') : text.size();
        if (dot == std::string_view::npos)
            return std::nullopt;
        const std::optional<std::uint32_t> octet = Number(text.substr(0, dot), 3, LargestOctet);
        if (!octet)
            return std::nullopt;
        value = (value << 8U) | *octet;
        // After the last part no dot follows, and dot + 1 would lie past the end; the minimum
        // keeps the removal within the text.
        text.remove_prefix(std::min(dot + 1, text.size()));
    }
    return value;
}

std::string DottedText(std::uint32_t value) {
    return std::to_string(value >> 24U) + "." + std::to_string((value >> 16U) & 0xFFU) + "." +
           std::to_string((value >> 8U) & 0xFFU) + "." + std::to_string(value & 0xFFU);
}

} // namespace

bool SameSubnet(const std::string& deviceAddress, const std::string& localAddress, const std::string& mask) {
    // The mask is the same for both addresses, so it is parsed once.
    const auto maskOctets = Octets(mask);
    return NetworkText(Octets(deviceAddress), maskOctets) == NetworkText(Octets(localAddress), maskOctets);
}

bool CheckSubNet(const std::string& deviceAddress, const std::vector<NetworkAdapter>& adapters) {
    if (adapters.empty())
        return true;
    return std::any_of(adapters.begin(), adapters.end(), [&deviceAddress](const NetworkAdapter& adapter) {
        return SameSubnet(deviceAddress, adapter.address, adapter.mask);
    });
}

std::vector<std::string> RangeHostAddresses(std::string_view range) {
    constexpr std::uint32_t AddressBits = 32;
    const size_t slash = range.find('/');
    const std::optional<std::uint32_t> address =
        slash == std::string_view::npos ? std::nullopt : DottedValue(range.substr(0, slash));
    const std::optional<std::uint32_t> prefix =
        slash == std::string_view::npos ? std::nullopt : Number(range.substr(slash + 1), 2, AddressBits);
    if (!address || !prefix)
        throw std::invalid_argument("\"" + std::string(range) +
                                    "\" is not a range ADDRESS/PREFIX such as 192.168.1.0/24");
    // This test must come before the shift below: it limits hostBits to 12, while a /0 would shift
    // a 32-bit value by 32, which is undefined.
    if (*prefix < std::uint32_t(WidestSearchPrefix))
        throw std::invalid_argument("the range " + std::string(range) + " is wider than /" +
                                    std::to_string(WidestSearchPrefix) + " (4,094 addresses)");
    const std::uint32_t hostBits = AddressBits - *prefix;
    const std::uint32_t size = 1U << hostBits;
    const std::uint32_t network = *address & ~(size - 1U);
    // A /31 is a point-to-point pair and a /32 one host: every address is a host's.
    const std::uint32_t first = hostBits <= 1 ? network : network + 1;
    // A /32 has size 1, so first and last are both the address itself; a /31 yields its two
    // addresses.
    const std::uint32_t last = hostBits <= 1 ? network + size - 1 : network + size - 2;
    std::vector<std::string> hosts;
    hosts.reserve(last - first + 1);
    // Counted from the first, so that a range ending at 255.255.255.255 ends too.
    for (std::uint32_t offset = 0; offset <= last - first; ++offset)
        hosts.push_back(DottedText(first + offset));
    return hosts;
}

} // namespace tessel
