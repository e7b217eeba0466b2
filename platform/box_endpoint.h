#pragma once

#include "platform/device_web_port.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace tessel {

// How a box is spoken to. Every box speaks plain HTTP; a box that spoke TLS would add its scheme
// here, and the transports would learn it from the endpoint.
enum class BoxScheme { Http };

// The scheme as a URL and libcurl's protocol list name it.
constexpr const char* SchemeName(BoxScheme) {
    return "http";
}

// Where a box is reached. Made once, where its address is chosen (the device list, a `tessel`
// command's ADDRESS), and carried whole to every request, so no layer writes a box's URL itself.
struct BoxEndpoint {
    BoxEndpoint() = default;
    // An address alone is the box's web port over plain HTTP.
    BoxEndpoint(std::string boxAddress, std::uint16_t boxPort = DeviceWebPort,
                BoxScheme boxScheme = BoxScheme::Http)
        : address(std::move(boxAddress)), port(boxPort), scheme(boxScheme) {}

    std::string address;
    std::uint16_t port = DeviceWebPort;
    BoxScheme scheme = BoxScheme::Http;

    // The one place a box's URL is written. The port is left out on the box's own web port, as
    // the box's pages and the Referers it has always been sent name it.
    std::string url(std::string_view pathAndQuery) const;
    bool operator==(const BoxEndpoint&) const = default;
};

// A box and the credentials tried on it: the login state of the windows, a `tessel` command's
// box, what every page read, command and upload is sent with.
struct DeviceCredentials {
    BoxEndpoint endpoint;
    std::string user;
    std::string password;
};

} // namespace tessel
