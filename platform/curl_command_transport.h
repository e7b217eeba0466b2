#pragma once

#include "platform/command_transport.h"

namespace tessel {

// Commands over libcurl, on the box's web port. Each call blocks until its transfer ends; the
// windows run it through their waiting helper.
class CurlCommandTransport final : public CommandTransport {
  public:
    CommandReply get(const DeviceCredentials& box, const std::string& pathAndQuery,
                     const std::string& referer) override;
    bool probe(const BoxEndpoint& box) override;
};

} // namespace tessel
