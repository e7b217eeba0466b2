#pragma once

#include "sim/unique_fd.h"
#include "sim/web_listener.h"

#include <thread>

namespace tessel::sim {

// How a hung web server treats a connection it accepted.
enum class HangKind {
    Silent,  // never answers
    Drip,    // sends the start of a reply, then one byte every DripSeconds
    Endless, // sends the start of a reply, then streams its body without end
};

// A box whose web server has hung: it accepts connections, reads whatever arrives and never ends
// a reply. Each connection is closed after HoldSeconds at the latest.
class HungListener final : public WebListener {
  public:
    explicit HungListener(HangKind kind) : m_kind(kind) {}
    ~HungListener() override;

    std::optional<std::string> Bind(const std::string& address) override;
    void Start() override;
    void Stop() override;

    static constexpr int HoldSeconds = 30;
    static constexpr int DripSeconds = 1;

  private:
    void Serve();

    HangKind m_kind;
    UniqueFd m_listenSocket;
    Wakeup m_stop;
    std::thread m_thread;
};

} // namespace tessel::sim
