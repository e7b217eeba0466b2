#include "canned_http_server.h"

#include <arpa/inet.h>
#include <array>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>

namespace tessel::testing {
namespace {

constexpr int WaitBoundMs = 10'000;
constexpr std::chrono::milliseconds PauseBetweenPieces{10};

bool Readable(int fd, int timeoutMs) {
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, timeoutMs) > 0;
}

// A socket on 127.0.0.1 with a port of the system's choosing.
int BoundLoopbackSocket(uint16_t& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("no socket for the test server");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot bind the test server to loopback");
    }
    port = ntohs(address.sin_port);
    return fd;
}

void SendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return;
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
}

} // namespace

CannedHttpServer::CannedHttpServer(CannedReply reply) : m_reply(std::move(reply)) {
    m_listener = BoundLoopbackSocket(m_port);
    if (::listen(m_listener, 1) != 0) {
        ::close(m_listener);
        throw std::runtime_error("the test server cannot listen");
    }
    m_thread = std::thread(&CannedHttpServer::Serve, this);
}

CannedHttpServer::~CannedHttpServer() {
    if (m_thread.joinable())
        m_thread.join();
    ::close(m_listener);
}

ServerVisit CannedHttpServer::Finish() {
    // The join must come before m_visit is read, because the server thread writes it without a
    // lock.
    if (m_thread.joinable())
        m_thread.join();
    return m_visit;
}

namespace {

// Called again after every received piece, so it must cope with a request cut anywhere. The header
// name is matched exactly, including its case.
bool RequestComplete(const std::string& request) {
    const size_t headerEnd = request.find("\r\n\r\n");
    if (headerEnd == std::string::npos)
        return false;
    constexpr std::string_view LengthHeader = "\r\nContent-Length: ";
    const size_t length = request.find(LengthHeader);
    // A match behind the blank line is body text, not a header. Without an announced body the
    // request ends at the blank line.
    if (length == std::string::npos || length > headerEnd)
        return true;
    const size_t bodyBytes = std::stoul(request.substr(length + LengthHeader.size()));
    // The 4 skips the blank line's own bytes: with headerEnd at 100 and 150 bytes received, 46
    // belong to the body.
    return request.size() - (headerEnd + 4) >= bodyBytes;
}

} // namespace

void CannedHttpServer::Serve() {
    if (!Readable(m_listener, WaitBoundMs))
        return;
    const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0)
        return;
    std::array<char, 4096> piece;
    // The whole request, a body announced by Content-Length included, is read before answering,
    // as a box does: an answer in the middle of an upload would race the client's sending.
    while (!RequestComplete(m_visit.request) && Readable(connection, WaitBoundMs)) {
        const ssize_t received = ::recv(connection, piece.data(), piece.size(), 0);
        if (received <= 0)
            break;
        m_visit.request.append(piece.data(), static_cast<size_t>(received));
    }
    for (size_t i = 0; i < m_reply.pieces.size(); ++i) {
        if (i > 0)
            std::this_thread::sleep_for(PauseBetweenPieces);
        SendAll(connection, m_reply.pieces[i]);
    }
    if (m_reply.keepOpen) {
        const int boundMs = static_cast<int>(std::chrono::milliseconds(KeepOpenBound).count());
        while (Readable(connection, boundMs)) {
            if (::recv(connection, piece.data(), piece.size(), 0) <= 0) {
                m_visit.clientHungUpFirst = true;
                break;
            }
        }
    }
    ::close(connection);
}

ClosedLoopbackPort::ClosedLoopbackPort() {
    m_socket = BoundLoopbackSocket(m_port);
}

ClosedLoopbackPort::~ClosedLoopbackPort() {
    ::close(m_socket);
}

} // namespace tessel::testing
