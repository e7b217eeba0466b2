#pragma once

#include "sim/box.h"
#include "sim/discovery_responder.h"
#include "sim/request_log_file.h"
#include "sim/sim_options.h"
#include "sim/unique_fd.h"
#include "sim/web_listener.h"

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tessel::sim {

// All boxes of one process with their web servers and the discovery responder.
class Simulator final {
  public:
    Simulator(const SimOptions& options, const BoxSetup& setup, RequestLogFile* log);
    ~Simulator();

    // Binds every socket and reports each box address; the error text when one cannot be bound.
    std::optional<std::string> Bind();
    // Serves until stopFd turns readable, then stops every server.
    void Run(int stopFd);

  private:
    struct Move {
        size_t box;
        std::string oldAddress;
        std::string newAddress;
    };

    std::unique_ptr<WebListener> MakeListener(size_t box);
    void FollowMove(const Move& move);
    void Announce(const std::string& address) const;
    void ServeShares(size_t box);

    const SimOptions& m_options;
    std::string m_privateDiskDir; // removed at the end
    std::vector<std::string> m_diskFolders;
    std::optional<std::string> m_diskError;
    std::mutex m_sharesMutex;
    RequestLogFile* const m_log;
    std::vector<std::unique_ptr<Box>> m_boxes;
    std::vector<std::unique_ptr<WebListener>> m_listeners;
    std::unique_ptr<DiscoveryResponder> m_discovery;
    std::mutex m_movesMutex;
    std::deque<Move> m_moves;
    Wakeup m_movesPending;
};

} // namespace tessel::sim
