#pragma once

#include "sim/unique_fd.h"

#include <string>

namespace tessel::sim {

// A socket for the given IPv4 address and port with SO_REUSEADDR set, bound; the error text when
// it cannot be bound. Type is SOCK_STREAM or SOCK_DGRAM.
struct BoundSocket {
    UniqueFd socket;
    std::string error;
};
BoundSocket BindSocket(int type, const std::string& address, int port);

} // namespace tessel::sim
