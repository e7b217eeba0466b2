#include "sim/web_server.h"

#include "platform/device_web_port.h"
#include "sim/firmware_upload.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace tessel::sim {
namespace {

// httplib adds these to the request headers itself; they never went over the wire.
bool IsConnectionDetail(const std::string& name) {
    constexpr std::array<std::string_view, 4> Details = {"REMOTE_ADDR", "REMOTE_PORT", "LOCAL_ADDR",
                                                         "LOCAL_PORT"};
    return std::find(Details.begin(), Details.end(), name) != Details.end();
}

// httplib would parse a multipart body in the common layout itself, which the box's layout is
// not; the upload's Content-Type is kept under this name so the body reaches us as it arrived.
constexpr const char* UploadContentType = "X-Tessel-Upload-Content-Type";

// The request target as received: path and raw query.
struct Target {
    std::string_view path;
    std::string_view query;
};

Target SplitTarget(std::string_view target) {
    const size_t question = target.find('?');
    if (question == std::string_view::npos)
        return {target, {}};
    return {target.substr(0, question), target.substr(question + 1)};
}

RequestRecord Record(const httplib::Request& request, const AuthCheck& auth) {
    const Target target = SplitTarget(request.target);
    RequestRecord record{request.method,
                         std::string(target.path),
                         std::string(target.query),
                         {},
                         request.body.size(),
                         auth.user,
                         auth.outcome};
    record.version = request.version;
    for (const auto& [name, value] : request.headers) {
        if (!IsConnectionDetail(name))
            record.headers.emplace_back(name == UploadContentType ? "Content-Type" : name, value);
    }
    return record;
}

// httplib does not hand out the connection; it is the socket whose peer is the request's client.
// Closed without lingering, it is reset under the client while the body is still arriving.
void CutConnection(const httplib::Request& request) {
    constexpr int MaxDescriptor = 4096;
    for (int fd = 0; fd < MaxDescriptor; ++fd) {
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sin_family != AF_INET)
            continue;
        char address[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &peer.sin_addr, address, sizeof address);
        if (ntohs(peer.sin_port) != request.remote_port || request.remote_addr != address)
            continue;
        // Closing the connection without lingering resets it at once; httplib's descriptor then
        // names a fresh unconnected socket, which it closes as usual.
        const linger reset{1, 0};
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        const int placeholder = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (placeholder < 0 || dup2(placeholder, fd) < 0)
            shutdown(fd, SHUT_RDWR);
        if (placeholder >= 0)
            close(placeholder);
        return;
    }
}

} // namespace

BoxWebServer::BoxWebServer(Box& box, const SiteBehaviour& behaviour, const WebTransport& transport,
                           RequestLogFile* log, MoveHandler onMove, SharesHandler onShares)
    : m_box(box), m_behaviour(behaviour), m_transport(transport), m_log(log), m_onMove(std::move(onMove)),
      m_onShares(std::move(onShares)) {
    // A single request per connection makes httplib answer with "Connection: close" and close.
    constexpr size_t RequestsPerKeptConnection = 100;
    m_server.set_keep_alive_max_count(m_transport.keepAlive ? RequestsPerKeptConnection : 1);
    // Plain SO_REUSEADDR: the library's default of SO_REUSEPORT would let a second simulator share
    // the port silently instead of failing to bind.
    m_server.set_socket_options([](socket_t socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        Handle(request, response);
    };
    m_server.set_pre_routing_handler([](const httplib::Request& request, httplib::Response&) {
        if (request.method == "POST" && request.path == "/man.cgi" && request.has_header("Content-Type")) {
            // The server's own request object, handed over as const only by the library's signature.
            auto& headers = const_cast<httplib::Headers&>(request.headers);
            const auto type = headers.find("Content-Type");
            headers.emplace(UploadContentType, type->second);
            headers.erase(type);
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    m_server.Post("/man.cgi", [this](const httplib::Request& request, httplib::Response& response,
                                     const httplib::ContentReader& content) {
        HandleUpload(request, response, content);
    });
    m_server.Get(".*", handler);
    m_server.Post(".*", handler);
    m_server.Put(".*", handler);
    m_server.Delete(".*", handler);
}

BoxWebServer::~BoxWebServer() {
    Stop();
}

std::optional<std::string> BoxWebServer::Bind(const std::string& address) {
    m_address = address;
    errno = 0;
    if (!m_server.bind_to_port(address, DeviceWebPort))
        return "cannot bind TCP " + address + ":" + std::to_string(DeviceWebPort) + ": " +
               std::strerror(errno);
    return std::nullopt;
}

void BoxWebServer::Start() {
    m_thread = std::thread([this] {
        m_server.listen_after_bind();
        m_listenEnded = true;
    });
    // stop() only reaches a server that is already listening.
    while (!m_server.is_running() && !m_listenEnded)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void BoxWebServer::Stop() {
    if (!m_thread.joinable())
        return;
    m_server.stop();
    m_thread.join();
}

void BoxWebServer::Handle(const httplib::Request& request, httplib::Response& response) {
    std::this_thread::sleep_for(m_transport.delay);
    if (m_box.Silent(SimClock::now())) {
        CutConnection(request);
        return;
    }
    const std::string authorization = request.get_header_value("Authorization");
    const SiteRequest siteRequest{
        request.method, request.path, SplitTarget(request.target).query,
        request.has_header("Authorization") ? std::optional<std::string_view>(authorization) : std::nullopt};
    const SiteReply reply = m_box.Respond(siteRequest, m_behaviour, SimClock::now());
    if (m_log)
        m_log->Append(Record(request, reply.auth));
    if (reply.sharesChanged)
        m_onShares();

    response.status = reply.status;
    if (!reply.location.empty())
        response.set_header("Location", reply.location);
    if (!reply.wwwAuthenticate.empty())
        response.set_header("WWW-Authenticate", reply.wwwAuthenticate);
    response.set_content(reply.body, reply.contentType);
    if (reply.newAddress)
        m_onMove(m_address, *reply.newAddress);
}

} // namespace tessel::sim

namespace tessel::sim {

// The upload is read as it arrives: an image of any size is hashed and counted, never held.
void BoxWebServer::HandleUpload(const httplib::Request& request, httplib::Response& response,
                                const httplib::ContentReader& content) {
    std::this_thread::sleep_for(m_transport.delay);
    if (m_box.Silent(SimClock::now())) {
        CutConnection(request);
        return;
    }
    const std::string authorization = request.get_header_value("Authorization");
    const AuthCheck auth = m_box.Authorize(
        request.has_header("Authorization") ? std::optional<std::string_view>(authorization) : std::nullopt);
    RequestRecord record = Record(request, auth);
    if (auth.outcome != AuthOutcome::Ok) {
        // Read to its end first, as a web server does with a body it refuses: closing on an unread
        // body would reset the connection, and the client would never hear the 401.
        content([&record](const char*, size_t length) {
            record.bodySize += length;
            return true;
        });
        response.status = 401;
        response.set_header("WWW-Authenticate", "Basic realm=\"Tessel\"");
        if (m_log)
            m_log->Append(record);
        return;
    }
    const std::optional<std::string> boundary =
        FirmwareUploadReader::BoundaryOf(request.get_header_value(UploadContentType));
    FirmwareUploadReader reader(boundary.value_or(""));
    bool cut = false;
    size_t received = 0;
    content([&](const char* data, size_t length) {
        received += length;
        // A body that broke the layout is still read to its end and answered with the failure page.
        reader.feed(std::string_view(data, length));
        if (m_transport.maxImageBytes && reader.imageBytes() > *m_transport.maxImageBytes) {
            cut = true;
            CutConnection(request);
            return false;
        }
        return true;
    });
    record.bodySize = received;
    const std::optional<ReceivedImage> image = boundary && !cut ? reader.finish() : std::nullopt;
    if (image) {
        record.imageSize = image->size;
        record.imageSha256 = image->sha256;
    }
    if (m_log)
        m_log->Append(record);
    if (cut)
        return;
    response.status = 302;
    response.set_header("Location", image && !m_transport.refuseImages ? "/man_firm.htm" : "/fail.htm");
}

} // namespace tessel::sim
