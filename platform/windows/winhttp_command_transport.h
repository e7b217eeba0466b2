#pragma once

#include "platform/command_transport.h"

#include <chrono>

namespace tessel {

// Commands over WinHTTP, on the box's web port. Each call blocks until its transfer ends; the
// windows run it through their waiting helper.
class WinHttpCommandTransport final : public CommandTransport {
  public:
    // A command whose transfer, its redirects included, is not over after `transfer` fails.
    explicit WinHttpCommandTransport(std::chrono::milliseconds transfer = std::chrono::seconds(15))
        : m_transfer(transfer) {}

    CommandReply get(const DeviceCredentials& box, const std::string& pathAndQuery,
                     const std::string& referer) override;
    bool probe(const BoxEndpoint& box) override;

  private:
    std::chrono::milliseconds m_transfer;
};

} // namespace tessel
