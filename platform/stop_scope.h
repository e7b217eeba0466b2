#pragma once

#include <stop_token>
#include <utility>

namespace tessel {

// A wait that the user can cancel runs its box exchange under a StopScope: page reads, commands
// and uploads on that thread look at the token, close their socket and end when a stop is asked
// for, and no further try is sent.
class StopScope final {
  public:
    explicit StopScope(std::stop_token token);
    ~StopScope();
    StopScope(const StopScope&) = delete;
    StopScope& operator=(const StopScope&) = delete;

  private:
    std::stop_token m_token;
    const std::stop_token* m_previous;
};

// Whether the wait this thread works for was cancelled; false outside a StopScope.
bool StopRequested();

// The token of the wait this thread works for, for a helper thread that watches it on this
// thread's behalf; one that is never stopped outside a StopScope.
std::stop_token CurrentStopToken();

} // namespace tessel
