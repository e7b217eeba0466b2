/*
 * Converts between dotted text, host names and socket address structures, keeping addresses in
 * network byte order throughout. ResolveIPv4 tries the dotted form first, so the resolver is asked
 * only about other, non-empty text.
 */
#include "platform/ipv4_address.h"

#ifdef _WIN32
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#endif

namespace tessel {

std::optional<in_addr> ParseIPv4(const std::string& dotted) {
    in_addr address{};
    if (inet_pton(AF_INET, dotted.c_str(), &address) != 1)
        return std::nullopt;
    return address;
}

std::optional<in_addr> ResolveIPv4(const std::string& host) {
    if (const std::optional<in_addr> dotted = ParseIPv4(host))
        return dotted;
    // An empty name names no host; asking the resolver about it would only cost a round trip.
    if (host.empty())
        return std::nullopt;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Naming one socket type keeps the resolver from listing the same address once per type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr)
        return std::nullopt;
    // The AF_INET hint makes this cast valid, and the address is copied out before the list that
    // holds it is freed.
    const in_addr address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
    return address;
}

std::string DottedIPv4(std::uint32_t networkOrderAddress) {
    in_addr address{};
    address.s_addr = networkOrderAddress;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

sockaddr_in SocketAddress(std::uint32_t networkOrderAddress, std::uint16_t port) {
    sockaddr_in socketAddress{};
    socketAddress.sin_family = AF_INET;
    // Only the port is converted; the address already is in network order, and converting it again
    // would swap its bytes on little-endian machines.
    socketAddress.sin_port = htons(port);
    socketAddress.sin_addr.s_addr = networkOrderAddress;
    return socketAddress;
}

} // namespace tessel
