#pragma once

#include "net/command_sender.h"

#include <functional>

namespace tessel {

// Commands over libcurl, on the box's web port. While a transfer waits, keepResponsive runs again
// and again (the console passes its event processing), so the windows keep working meanwhile.
class CurlCommandTransport final : public CommandTransport {
  public:
    explicit CurlCommandTransport(std::function<void()> keepResponsive = {});

    CommandReply get(const std::string& url, const std::string& user, const std::string& password,
                     const std::string& referer) override;
    bool probe(const std::string& host) override;

  private:
    std::function<void()> m_keepResponsive;
};

} // namespace tessel
