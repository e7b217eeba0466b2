/*
 * Listens on one IPv4 address and port and serves connections one at a time on the caller's
 * thread. A failed bind or listen leaves the socket at -1, which listening() reports and serveOne
 * answers with false, so a test can check it right after construction.
 */
#include "tests/support/fixed_port_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tessel::testing {
namespace {

constexpr int RequestWaitMs = 1000;

std::string ReadRequestHead(int connection) {
    std::string request;
    char buffer[4096];
    pollfd wait{connection, POLLIN, 0};
    // The second counts anew for each piece. When the client falls silent or closes, what has come
    // so far still goes to the answer function.
    while (request.find("\r\n\r\n") == std::string::npos && poll(&wait, 1, RequestWaitMs) > 0) {
        const ssize_t received = recv(connection, buffer, sizeof buffer, 0);
        if (received <= 0)
            break;
        request.append(buffer, size_t(received));
    }
    return request;
}

} // namespace

FixedPortListener::FixedPortListener(const std::string& address, uint16_t port) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    const int reuse = 1;
    // serveOne closes its connections itself, which can leave them in TIME_WAIT; without this
    // option a later listener could not bind the same port meanwhile.
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in bound{};
    bound.sin_family = AF_INET;
    bound.sin_port = htons(port);
    inet_pton(AF_INET, address.c_str(), &bound.sin_addr);
    if (bind(listener, reinterpret_cast<sockaddr*>(&bound), sizeof bound) != 0 || listen(listener, 8) != 0) {
        close(listener);
        return;
    }
    m_socket = listener;
}

FixedPortListener::~FixedPortListener() {
    if (listening())
        close(int(m_socket));
}

bool FixedPortListener::listening() const {
    return m_socket != -1;
}

bool FixedPortListener::serveOne(std::chrono::milliseconds wait,
                                 const std::function<std::string(const std::string&)>& answer) const {
    pollfd incoming{int(m_socket), POLLIN, 0};
    // listening() comes first because poll ignores a negative descriptor and would sit out the
    // whole wait.
    if (!listening() || poll(&incoming, 1, int(wait.count())) <= 0)
        return false;
    const int connection = accept(int(m_socket), nullptr, nullptr);
    if (connection < 0)
        return false;
    const std::string reply = answer(ReadRequestHead(connection));
    // MSG_NOSIGNAL turns a client that has already gone into a failed send; SIGPIPE would end the
    // whole test process.
    send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
    close(connection);
    return true;
}

} // namespace tessel::testing
