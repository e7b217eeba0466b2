#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessel {

constexpr size_t DiscoveryDatagramSize = 72;

// What a box tells about itself in its answer to the discovery request.
struct DiscoveryReplyFields {
    std::string diskName;
    std::string groupName;
    std::string firmwareVersion;
};

// The 72-byte request: a 1 followed by zeros.
std::string DiscoveryRequest();

// The 72-byte answer of a box; texts longer than their field are cut to it.
std::string EncodeDiscoveryReply(const DiscoveryReplyFields& fields);

// The fields of an answer; none when the datagram is not one (wrong size, wrong first byte,
// empty firmware field, which is also what our own request looks like).
std::optional<DiscoveryReplyFields> ParseDiscoveryReply(std::string_view datagram);

} // namespace tessel
