/*
 * A small HTTP server for tests: the constructor binds and listens on the given address, then
 * starts a thread that takes one connection at a time, reads the request head and sends back what
 * reply() builds. The test thread changes the page and reads the recorded targets while that
 * thread runs, so both are reached under m_mutex, and the two flags are atomics. If binding or
 * listening fails, no thread starts and m_listener is -1, which listening() reports.
 */
#include "tests/gui/console/canned_state_box.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tessel::testing {
namespace {

constexpr int PollSliceMs = 50;
constexpr int WebPort = 80;

// Reads until the end of the request head, bounded in time; gives the target of its first line.
std::string ReadRequestTarget(int connection) {
    std::string request;
    char buffer[4096];
    pollfd wait{connection, POLLIN, 0};
    // The head may arrive in several pieces, so reading goes on until its blank line, a close, an
    // error, or a second without data.
    while (request.find("\r\n\r\n") == std::string::npos && poll(&wait, 1, 1000) > 0) {
        const ssize_t received = recv(connection, buffer, sizeof buffer, 0);
        if (received <= 0)
            break;
        request.append(buffer, size_t(received));
    }
    // "GET /a HTTP/1.1" has its spaces at 3 and 6, so the result is the 2 characters from 4, "/a".
    // Without a space the result is empty, which reply() treats as a connection that asks nothing.
    const size_t start = request.find(' ');
    const size_t end = request.find(' ', start + 1);
    if (start == std::string::npos || end == std::string::npos)
        return {};
    return request.substr(start + 1, end - start - 1);
}

} // namespace

CannedStateBox::CannedStateBox(const std::string& address) {
    m_listener = socket(AF_INET, SOCK_STREAM, 0);
    const int reuse = 1;
    setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in bound{};
    bound.sin_family = AF_INET;
    bound.sin_port = htons(WebPort);
    inet_pton(AF_INET, address.c_str(), &bound.sin_addr);
    if (bind(m_listener, reinterpret_cast<sockaddr*>(&bound), sizeof bound) != 0 ||
        listen(m_listener, 8) != 0) {
        close(m_listener);
        m_listener = -1;
        return;
    }
    m_thread = std::thread([this] { serve(); });
}

CannedStateBox::~CannedStateBox() {
    // The flag comes before the join, or the join would not return; the socket is closed after it,
    // because serve() polls that descriptor until it ends.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener >= 0)
        close(m_listener);
}

void CannedStateBox::setPage(const std::string& lines) {
    const std::lock_guard lock(m_mutex);
    m_page = "<HTML><BODY>\r\n" + lines + "</BODY></HTML>\r\n";
}

std::vector<std::string> CannedStateBox::targets() const {
    const std::lock_guard lock(m_mutex);
    return m_targets;
}

std::string CannedStateBox::reply(const std::string& target) {
    const std::lock_guard lock(m_mutex);
    // A connection that asks nothing is the console's check that the box is there.
    if (target.empty())
        return {};
    m_targets.push_back(target);
    if (m_failCommands && target.find(".cgi") != std::string::npos)
        return "HTTP/1.1 302 Found\r\nLocation: /fail.htm\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(m_page.size()) +
           "\r\nConnection: close\r\n\r\n" + m_page;
}

void CannedStateBox::serve() {
    pollfd wait{m_listener, POLLIN, 0};
    while (!m_stop) {
        if (poll(&wait, 1, PollSliceMs) <= 0)
            continue;
        const int connection = accept(m_listener, nullptr, nullptr);
        if (connection < 0)
            continue;
        const std::string answer = reply(ReadRequestTarget(connection));
        // With MSG_NOSIGNAL a client that has already gone gives an error return instead of a
        // SIGPIPE, which would end the test process.
        send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
        close(connection);
    }
}

} // namespace tessel::testing
