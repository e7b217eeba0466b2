/*
 * Serves one connection at a time through Winsock on a fixed IPv4 address and port, on the
 * caller's thread. The constructor starts the socket library before its first socket call and
 * leaves the handle at -1 if any step up to listen fails. serveOne then returns false at once.
 */
#include "platform/socket_startup.h"
#include "tests/support/fixed_port_listener.h"

#include <winsock2.h>
#include <ws2tcpip.h>

namespace tessel::testing {
namespace {

constexpr int RequestWaitMs = 1000;

std::string ReadRequestHead(SOCKET connection) {
    std::string request;
    char buffer[4096];
    WSAPOLLFD wait{connection, POLLRDNORM, 0};
    // WSAPoll reports failure as a negative number, so only a positive result leads to recv. The
    // limit holds for each wait, not for the whole head.
    while (request.find("\r\n\r\n") == std::string::npos && WSAPoll(&wait, 1, RequestWaitMs) > 0) {
        const int received = recv(connection, buffer, int(sizeof buffer), 0);
        // Zero means the client closed its side, a negative number an error; either way the part
        // already read is returned.
        if (received <= 0)
            break;
        request.append(buffer, size_t(received));
    }
    return request;
}

} // namespace

FixedPortListener::FixedPortListener(const std::string& address, uint16_t port) {
    EnsureSocketsStarted();
    const SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (listener == INVALID_SOCKET)
        return;
    sockaddr_in bound{};
    bound.sin_family = AF_INET;
    bound.sin_port = htons(port);
    inet_pton(AF_INET, address.c_str(), &bound.sin_addr);
    // No SO_REUSEADDR: on Windows it would let a second listener take the port from the first.
    if (bind(listener, reinterpret_cast<sockaddr*>(&bound), sizeof bound) != 0 || listen(listener, 8) != 0) {
        closesocket(listener);
        return;
    }
    // INVALID_SOCKET has all bits set and would become -1 here. It was ruled out above, so a
    // stored handle cannot be mistaken for the mark of no listener.
    m_socket = std::intptr_t(listener);
}

FixedPortListener::~FixedPortListener() {
    if (listening())
        closesocket(SOCKET(m_socket));
}

bool FixedPortListener::listening() const {
    return m_socket != -1;
}

bool FixedPortListener::serveOne(std::chrono::milliseconds wait,
                                 const std::function<std::string(const std::string&)>& answer) const {
    WSAPOLLFD incoming{SOCKET(m_socket), POLLRDNORM, 0};
    if (!listening() || WSAPoll(&incoming, 1, int(wait.count())) <= 0)
        return false;
    const SOCKET connection = accept(SOCKET(m_socket), nullptr, nullptr);
    if (connection == INVALID_SOCKET)
        return false;
    const std::string reply = answer(ReadRequestHead(connection));
    // Winsock raises no signal when the client has gone, so send needs no flag here.
    send(connection, reply.data(), int(reply.size()), 0);
    closesocket(connection);
    return true;
}

} // namespace tessel::testing
