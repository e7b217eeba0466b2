/*
 * Takes one loopback connection on a thread of its own, reads the request in full, sends the
 * scripted pieces and notes what the client did. The constructor listens before it starts the
 * thread, so a client may connect as soon as the object exists. Serve alone writes the visit
 * record, and Finish joins the thread before copying it, so no lock is needed.
 */
#include "canned_http_server.h"

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tessel::testing {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds WaitBound{10'000};
constexpr milliseconds PauseBetweenPieces{10};

bool Readable(StreamSocket& socket, milliseconds timeout) {
    return socket.WaitReadable(timeout) == SocketWait::Ready;
}

bool RequestComplete(const std::string& request) {
    const size_t headerEnd = request.find("\r\n\r\n");
    if (headerEnd == std::string::npos)
        return false;
    constexpr std::string_view LengthHeader = "\r\nContent-Length: ";
    const size_t length = request.find(LengthHeader);
    // A match beyond the blank line is text in the body, not a header, so the request ends with
    // its head.
    if (length == std::string::npos || length > headerEnd)
        return true;
    const size_t bodyBytes = std::stoul(request.substr(length + LengthHeader.size()));
    // With the blank line at offset 60 and a length of 5, the request is complete from 69 bytes
    // on: 69 - (60 + 4) = 5.
    return request.size() - (headerEnd + 4) >= bodyBytes;
}

} // namespace

CannedHttpServer::CannedHttpServer(CannedReply reply) : m_reply(std::move(reply)) {
    if (!m_listener.Listen(1))
        throw std::runtime_error("the test server cannot listen");
    m_thread = std::thread(&CannedHttpServer::Serve, this);
}

CannedHttpServer::~CannedHttpServer() {
    if (m_thread.joinable())
        m_thread.join();
}

ServerVisit CannedHttpServer::Finish() {
    if (m_thread.joinable())
        m_thread.join();
    return m_visit;
}

void CannedHttpServer::Serve() {
    // If no client comes, the thread ends after this wait with an empty visit, so the joins
    // return.
    StreamSocket connection = m_listener.Accept(WaitBound);
    if (!connection.IsOpen())
        return;
    std::array<char, 4096> piece;
    // The whole request, a body announced by Content-Length included, is read before answering,
    // as a box does: an answer in the middle of an upload would race the client's sending.
    while (!RequestComplete(m_visit.request) && Readable(connection, WaitBound)) {
        const SocketReceive received = connection.Receive(piece.data(), piece.size());
        if (received.status == SocketReceive::Status::Again)
            continue;
        if (received.status != SocketReceive::Status::Data)
            break;
        m_visit.request.append(piece.data(), received.bytes);
    }
    for (size_t i = 0; i < m_reply.pieces.size(); ++i) {
        if (i > 0)
            std::this_thread::sleep_for(PauseBetweenPieces);
        if (!connection.SendAll(m_reply.pieces[i], WaitBound))
            break;
    }
    // What the client still sends is read and dropped, and each arrival starts the wait anew. A
    // wait that runs out leaves clientHungUpFirst false.
    if (m_reply.keepOpen) {
        while (Readable(connection, KeepOpenBound)) {
            const SocketReceive received = connection.Receive(piece.data(), piece.size());
            if (received.status == SocketReceive::Status::Again)
                continue;
            if (received.status != SocketReceive::Status::Data) {
                m_visit.clientHungUpFirst = true;
                break;
            }
        }
    }
}

} // namespace tessel::testing
