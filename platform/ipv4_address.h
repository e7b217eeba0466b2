#pragma once

// IPv4 addresses as the sockets of both systems take them: for the socket units of platform/ and
// the simulator (Linux only, its own sockets' header already), as it brings in the system's socket
// header.
#ifdef _WIN32
#include <winsock2.h>
#else
#include <netinet/in.h>
#endif

#include <cstdint>
#include <optional>
#include <string>

namespace tessel {

// A dotted IPv4 address such as "192.168.1.20"; none for anything else, a name included.
std::optional<in_addr> ParseIPv4(const std::string& dotted);
// A dotted address, or the first IPv4 address the resolver knows for a name; none for an empty one.
std::optional<in_addr> ResolveIPv4(const std::string& host);
// The dotted form of an address in network order.
std::string DottedIPv4(std::uint32_t networkOrderAddress);
// The socket address of an address in network order and a port.
sockaddr_in SocketAddress(std::uint32_t networkOrderAddress, std::uint16_t port);

} // namespace tessel
