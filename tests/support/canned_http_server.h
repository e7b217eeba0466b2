#pragma once

#include "platform/stream_socket.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace tessel::testing {

// What the server answers to the one request it takes.
struct CannedReply {
    std::vector<std::string> pieces; // sent one by one with a short pause between, as a slow box would
    bool keepOpen = false;           // after the reply, leave the connection to the client to close
};

// What the server saw.
struct ServerVisit {
    std::string request;
    bool clientHungUpFirst = false; // only meaningful with keepOpen
};

// A one-shot HTTP server on 127.0.0.1 and an ephemeral port. Every wait is bounded, so a client that
// misbehaves makes a test fail rather than hang.
class CannedHttpServer final {
  public:
    explicit CannedHttpServer(CannedReply reply);
    ~CannedHttpServer();
    CannedHttpServer(const CannedHttpServer&) = delete;
    CannedHttpServer& operator=(const CannedHttpServer&) = delete;

    uint16_t port() const { return m_listener.port(); }
    // Waits for the server to finish its one connection.
    ServerVisit Finish();

    // How long a kept-open connection waits for the client to hang up before the server gives up.
    static constexpr std::chrono::seconds KeepOpenBound{5};

  private:
    void Serve();

    CannedReply m_reply;
    LoopbackListener m_listener;
    ServerVisit m_visit;
    std::thread m_thread;
};

// A loopback port where nothing listens: bound, so no one else takes it, but never listening.
class ClosedLoopbackPort final {
  public:
    ClosedLoopbackPort() = default;
    ClosedLoopbackPort(const ClosedLoopbackPort&) = delete;
    ClosedLoopbackPort& operator=(const ClosedLoopbackPort&) = delete;

    uint16_t port() const { return m_bound.port(); }

  private:
    LoopbackListener m_bound;
};

} // namespace tessel::testing
