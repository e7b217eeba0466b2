#pragma once

#include "platform/command_transport.h"

namespace tessel {

// Commands over WinHTTP, on the box's web port. Each call blocks until its transfer ends; the
// windows run it through their waiting helper.
class WinHttpCommandTransport final : public CommandTransport {
  public:
    CommandReply get(const std::string& url, const std::string& user, const std::string& password,
                     const std::string& referer) override;
    bool probe(const std::string& host) override;
};

} // namespace tessel
