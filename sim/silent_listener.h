#pragma once

#include "sim/unique_fd.h"
#include "sim/web_listener.h"

#include <thread>

namespace tessel {

// A box whose web server has hung: it accepts connections, reads whatever arrives and never
// answers. Each connection is closed after HoldSeconds at the latest.
class SilentListener final : public WebListener {
  public:
    ~SilentListener() override;

    std::optional<std::string> Bind(const std::string& address) override;
    void Start() override;
    void Stop() override;

    static constexpr int HoldSeconds = 30;

  private:
    void Serve();

    UniqueFd m_listenSocket;
    Wakeup m_stop;
    std::thread m_thread;
};

} // namespace tessel
