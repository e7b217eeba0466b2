/*
 * Plays a web server that accepts connections and never completes a reply. Bind opens the port,
 * Start hands the work to one thread running Serve, and Stop wakes that thread, joins it and
 * closes the port. Serve is a single poll loop that owns the held connections, so they need no
 * lock; each round it drops what clients sent, closes connections that are due, sends what the
 * kind asks for and then accepts.
 */
#include "sim/hung_listener.h"

#include "platform/device_web_port.h"
#include "sim/bound_socket.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string_view>
#include <vector>

namespace tessel::sim {
namespace {

// No Content-Length is given, so the client cannot tell that the body is over until the connection
// closes.
constexpr std::string_view ReplyStart = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n<HTML>";

// Sends what the socket takes now; a hung box does not care about the rest.
void SendSome(int fd, std::string_view bytes) {
    (void)send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

} // namespace

HungListener::~HungListener() {
    Stop();
}

std::optional<std::string> HungListener::Bind(const std::string& address) {
    BoundSocket bound = BindSocket(SOCK_STREAM, address, DeviceWebPort);
    if (!bound.socket.Valid())
        return bound.error;
    if (listen(bound.socket.Get(), SOMAXCONN) != 0)
        return "cannot listen on TCP " + address + ":" + std::to_string(DeviceWebPort) + ": " +
               std::strerror(errno);
    m_listenSocket = std::move(bound.socket);
    return std::nullopt;
}

void HungListener::Start() {
    m_thread = std::thread([this] { Serve(); });
}

void HungListener::Stop() {
    // A second call, such as the destructor's after an explicit Stop, ends here.
    if (!m_thread.joinable())
        return;
    m_stop.Signal();
    m_thread.join();
    // Drained and closed only after the join, because Serve polls both descriptors until it
    // returns.
    m_stop.Drain();
    m_listenSocket.Reset();
}

void HungListener::Serve() {
    using Clock = std::chrono::steady_clock;
    struct HeldConnection {
        UniqueFd socket;
        Clock::time_point closeAt;
        Clock::time_point nextDrip;
    };
    // Enough for any client we test; further connections are closed at once.
    constexpr size_t MaxHeld = 256;
    std::vector<HeldConnection> held;
    while (true) {
        // Rebuilt each round: slot 0 is the stop signal, slot 1 the listener, and held[i] sits at
        // i + 2. So held must not change size before the read loop is done.
        std::vector<pollfd> watched = {{m_stop.Fd(), POLLIN, 0}, {m_listenSocket.Get(), POLLIN, 0}};
        for (const auto& connection : held)
            watched.push_back({connection.socket.Get(), POLLIN, 0});
        // Streaming goes on between the polls; a drip needs a poll every second at least.
        const int timeoutMs = m_kind == HangKind::Endless ? 10 : 1000;
        if (poll(watched.data(), watched.size(), timeoutMs) < 0 && errno != EINTR)
            return;
        if (watched[0].revents != 0)
            return;
        // Whatever the client sends is read and dropped, so that it never blocks in writing.
        for (size_t i = 0; i < held.size(); ++i) {
            char discard[4096];
            // A client that closed, or an error, only makes the connection due now; erasing it
            // here would shift the indexes.
            if (watched[i + 2].revents != 0 && recv(held[i].socket.Get(), discard, sizeof discard, 0) <= 0)
                held[i].closeAt = Clock::now();
        }
        std::erase_if(held, [now = Clock::now()](const HeldConnection& c) { return c.closeAt <= now; });
        for (HeldConnection& connection : held) {
            if (m_kind == HangKind::Endless) {
                static const std::string body(size_t{64} * 1024, 'x');
                SendSome(connection.socket.Get(), body);
            } else if (m_kind == HangKind::Drip && connection.nextDrip <= Clock::now()) {
                SendSome(connection.socket.Get(), "x");
                connection.nextDrip = Clock::now() + std::chrono::seconds(DripSeconds);
            }
        }
        if (watched[1].revents != 0) {
            UniqueFd accepted(accept4(m_listenSocket.Get(), nullptr, nullptr, SOCK_CLOEXEC));
            // With 256 held, accepted goes out of scope unmoved, which closes the new connection.
            if (accepted.Valid() && held.size() < MaxHeld) {
                if (m_kind != HangKind::Silent)
                    SendSome(accepted.Get(), ReplyStart);
                const auto now = Clock::now();
                held.push_back({std::move(accepted), now + std::chrono::seconds(HoldSeconds),
                                now + std::chrono::seconds(DripSeconds)});
            }
        }
    }
}

} // namespace tessel::sim
