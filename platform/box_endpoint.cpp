/*
 * Joins an endpoint's parts into a URL, escaping nothing.
 */
#include "platform/box_endpoint.h"

namespace tessel {

std::string BoxEndpoint::url(std::string_view pathAndQuery) const {
    const std::string portPart = port == DeviceWebPort ? std::string() : ":" + std::to_string(port);
    // No slash is added, so pathAndQuery must bring its own.
    return std::string(SchemeName(scheme)) + "://" + address + portPart + std::string(pathAndQuery);
}

} // namespace tessel
