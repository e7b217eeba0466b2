#pragma once

#include "sim/box.h"
#include "sim/request_log_file.h"
#include "sim/web_listener.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <thread>

namespace tessel::sim {

// How the box's web server handles connections and uploads, for tests of the client's patience.
struct WebTransport {
    bool keepAlive = false;
    std::chrono::milliseconds delay{0};
    bool refuseImages = false;
    std::optional<std::uint64_t> maxImageBytes; // an upload's connection is cut beyond this
};

// Told the old and the new address after a command moved the box; called on a worker thread
// before the answer to that command has been written.
using MoveHandler = std::function<void(const std::string& oldAddress, const std::string& newAddress)>;
// Told that a command changed the box's shares; called on a worker thread before the answer to
// that command has been written.
using SharesHandler = std::function<void()>;

// The box's web site on port 80 of one address.
class BoxWebServer final : public WebListener {
  public:
    BoxWebServer(Box& box, const SiteBehaviour& behaviour, const WebTransport& transport, RequestLogFile* log,
                 MoveHandler onMove, SharesHandler onShares);
    ~BoxWebServer() override;

    std::optional<std::string> Bind(const std::string& address) override;
    void Start() override;
    void Stop() override;

  private:
    void Handle(const httplib::Request& request, httplib::Response& response);
    void HandleUpload(const httplib::Request& request, httplib::Response& response,
                      const httplib::ContentReader& content);

    Box& m_box;
    const SiteBehaviour m_behaviour;
    const WebTransport m_transport;
    RequestLogFile* const m_log;
    const MoveHandler m_onMove;
    const SharesHandler m_onShares;
    std::string m_address;
    httplib::Server m_server;
    std::thread m_thread;
    std::atomic<bool> m_listenEnded{false};
};

} // namespace tessel::sim
