#include "sim/web_server.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace tessel {
namespace {

// httplib adds these to the request headers itself; they never went over the wire.
bool IsConnectionDetail(const std::string& name) {
    constexpr std::array<std::string_view, 4> Details = {"REMOTE_ADDR", "REMOTE_PORT", "LOCAL_ADDR",
                                                         "LOCAL_PORT"};
    return std::find(Details.begin(), Details.end(), name) != Details.end();
}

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
    for (const auto& [name, value] : request.headers) {
        if (!IsConnectionDetail(name))
            record.headers.emplace_back(name, value);
    }
    return record;
}

} // namespace

BoxWebServer::BoxWebServer(Box& box, const SiteBehaviour& behaviour, const WebTransport& transport,
                           RequestLogFile* log, MoveHandler onMove)
    : m_box(box), m_behaviour(behaviour), m_transport(transport), m_log(log), m_onMove(std::move(onMove)) {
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
    if (!m_server.bind_to_port(address, WebPort))
        return "cannot bind TCP " + address + ":" + std::to_string(WebPort) + ": " + std::strerror(errno);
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
    const std::string authorization = request.get_header_value("Authorization");
    const SiteRequest siteRequest{
        request.method, request.path, SplitTarget(request.target).query,
        request.has_header("Authorization") ? std::optional<std::string_view>(authorization) : std::nullopt};
    const SiteReply reply = m_box.Respond(siteRequest, m_behaviour, SimClock::now());
    if (m_log)
        m_log->Append(Record(request, reply.auth));

    response.status = reply.status;
    if (!reply.location.empty())
        response.set_header("Location", reply.location);
    if (!reply.wwwAuthenticate.empty())
        response.set_header("WWW-Authenticate", reply.wwwAuthenticate);
    response.set_content(reply.body, reply.contentType.c_str());
    if (reply.newAddress)
        m_onMove(m_address, *reply.newAddress);
}

} // namespace tessel
