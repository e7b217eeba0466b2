#pragma once

#include "tests/support/fixed_port_listener.h"
#include "tests/support/state_line.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tessel::testing {

// A box that answers every request on port 80 of its address with one state page, whatever the
// credentials, for pages the simulator would never send (values that are no numbers, numbers
// outside their lists). Runs on a thread of its own, since the windows fetch pages blocking.
class CannedStateBox final {
  public:
    explicit CannedStateBox(const std::string& address);
    ~CannedStateBox();
    CannedStateBox(const CannedStateBox&) = delete;
    CannedStateBox& operator=(const CannedStateBox&) = delete;

    bool listening() const { return m_listener.listening(); }
    // The page lines, key="value"; each, between <HTML> and </HTML>.
    void setPage(const std::string& lines);
    // From now on every command is answered with a redirect to the failure page.
    void failCommands() { m_failCommands = true; }
    // What each request asked for ("/nas.cgi?type=..."), in order.
    std::vector<std::string> targets() const;

  private:
    void serve();
    std::string reply(const std::string& target);

    FixedPortListener m_listener;
    mutable std::mutex m_mutex;
    std::string m_page;
    std::vector<std::string> m_targets;
    std::atomic<bool> m_failCommands = false;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

} // namespace tessel::testing
