#pragma once

#include <optional>
#include <string>

namespace tessel::sim {

// The web port (DeviceWebPort) of one box address.
class WebListener {
  public:
    virtual ~WebListener() = default;

    // The error text when the port cannot be bound.
    virtual std::optional<std::string> Bind(const std::string& address) = 0;
    virtual void Start() = 0;
    // Answers still being written are finished first; nothing is accepted afterwards.
    virtual void Stop() = 0;
};

} // namespace tessel::sim
