#pragma once

#include "platform/stop_scope.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace tessel {

// What a bounded wait on a socket came to.
enum class SocketWait {
    Ready,    // the connection stands, or bytes (or the peer's close) can be read, or sent
    TimedOut, // nothing within the time given
    Failed,   // the connection was refused or broke; the socket is of no further use
};

// One receive: `bytes` bytes came; none when the peer closed (Closed), when nothing is there yet
// after all (Again: wait and try once more) or when the connection broke (Failed).
struct SocketReceive {
    enum class Status { Data, Closed, Again, Failed };
    Status status = Status::Failed;
    size_t bytes = 0;
};

// One TCP connection to an IPv4 host, closed when the object goes. Every call returns at once or
// within the time it is given: the socket is non-blocking, and a caller that must notice a
// cancelled wait sooner waits in short slices. Errors come back as values; only the system's
// socket start-up throws (EnsureSocketsStarted). The calls on a connection are const: they act on
// the connection, not on which one the object holds.
class StreamSocket final {
  public:
    StreamSocket() = default;
    ~StreamSocket() { close(); }
    StreamSocket(StreamSocket&& other) noexcept : m_handle(std::exchange(other.m_handle, NoHandle)) {}
    StreamSocket& operator=(StreamSocket&& other) noexcept {
        if (this != &other) {
            close();
            m_handle = std::exchange(other.m_handle, NoHandle);
        }
        return *this;
    }
    StreamSocket(const StreamSocket&) = delete;
    StreamSocket& operator=(const StreamSocket&) = delete;

    // Resolves `host` (a dotted address, or a name the resolver knows; an empty one is no host)
    // to an IPv4 address and starts connecting to its `port`. False when there is no address, no
    // socket or the connection was refused at once; otherwise WaitConnected says how it went.
    bool StartConnect(const std::string& host, uint16_t port);
    // Ready once the connection started stands; Failed when it was refused or never started.
    SocketWait WaitConnected(std::chrono::milliseconds timeout) const;

    // Sends every byte, waiting up to `timeout` each time the system's buffer is full. False when
    // the connection broke or a wait for room ran out.
    bool SendAll(std::string_view bytes, std::chrono::milliseconds timeout) const;

    // Ready when bytes, the peer's close or an error (which Receive then tells) can be read.
    SocketWait WaitReadable(std::chrono::milliseconds timeout) const;
    // What has come, up to `capacity` bytes, without waiting.
    SocketReceive Receive(char* buffer, size_t capacity) const;

    bool IsOpen() const { return m_handle != NoHandle; }

  private:
    friend class LoopbackListener;
    using Handle = std::uintptr_t;                 // a file descriptor, or a Winsock SOCKET
    static constexpr Handle NoHandle = ~Handle{0}; // -1 and INVALID_SOCKET alike
    explicit StreamSocket(Handle handle) : m_handle(handle) {}
    // Closes the connection held, if any; the system's side of the class.
    void close();

    Handle m_handle = NoHandle;
};

// A listening TCP socket on 127.0.0.1 and a port of the system's choosing, for servers of one
// machine (the canned servers of the tests). Without Listen it holds its port with nothing
// listening there, so that a connection to it is refused.
class LoopbackListener final {
  public:
    // Throws std::runtime_error when the system gives no socket or port.
    LoopbackListener();
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    uint16_t port() const { return m_port; }
    bool Listen(int backlog) const;
    // The next connection, waiting up to `timeout` for it; a closed socket when none came.
    StreamSocket Accept(std::chrono::milliseconds timeout);

  private:
    StreamSocket m_socket;
    uint16_t m_port = 0;
};

// How soon a cancelled wait (StopRequested) is noticed.
constexpr std::chrono::milliseconds StopCheckInterval{50};

// Waits in short slices until `wait` (given the length of a slice) is ready, fails or `timeout`
// runs out; a cancelled wait ends it at once, as not ready.
template <typename Wait> SocketWait WaitCancellably(std::chrono::milliseconds timeout, Wait wait) {
    using std::chrono::milliseconds;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!StopRequested()) {
        const auto left =
            std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
        const SocketWait result = wait(std::clamp(left, milliseconds::zero(), StopCheckInterval));
        if (result != SocketWait::TimedOut)
            return result;
        if (left <= StopCheckInterval)
            return SocketWait::TimedOut;
    }
    return SocketWait::TimedOut;
}

// Connects within `timeout`, as WaitCancellably waits: the system's own connect time-out is far
// too long for a box that is switched off. True once the connection stands.
inline bool ConnectWithin(StreamSocket& socket, const std::string& host, uint16_t port,
                          std::chrono::milliseconds timeout) {
    if (!socket.StartConnect(host, port))
        return false;
    return WaitCancellably(timeout, [&socket](std::chrono::milliseconds slice) {
               return socket.WaitConnected(slice);
           }) == SocketWait::Ready;
}

} // namespace tessel
