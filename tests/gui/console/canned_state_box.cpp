/*
 * Serves one settable page over HTTP from its own thread and records the targets asked for. The
 * test's thread and the serving thread share the page and the targets, so both are used under
 * m_mutex.
 */
#include "tests/gui/console/canned_state_box.h"

#include "platform/device_web_port.h"

namespace tessel::testing {
namespace {

constexpr auto PollSlice = std::chrono::milliseconds(50);

// The target of the request head's first line.
std::string RequestTarget(const std::string& request) {
    const size_t start = request.find(' ');
    // For "GET /a.htm HTTP/1.1" start is 3 and end is 10, which gives "/a.htm". Without any space
    // both searches find nothing and the target is empty.
    const size_t end = request.find(' ', start + 1);
    if (start == std::string::npos || end == std::string::npos)
        return {};
    return request.substr(start + 1, end - start - 1);
}

} // namespace

CannedStateBox::CannedStateBox(const std::string& address) : m_listener(address, DeviceWebPort) {
    if (m_listener.listening())
        m_thread = std::thread([this] { serve(); });
}

CannedStateBox::~CannedStateBox() {
    // Must come before the join, as serve loops until it sees the flag. No thread exists if the
    // listener failed to listen.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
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
    // Recorded before the failure check, so refused commands are listed too.
    m_targets.push_back(target);
    if (m_failCommands && target.find(".cgi") != std::string::npos)
        return "HTTP/1.1 302 Found\r\nLocation: /fail.htm\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(m_page.size()) +
           "\r\nConnection: close\r\n\r\n" + m_page;
}

void CannedStateBox::serve() {
    while (!m_stop)
        m_listener.serveOne(PollSlice,
                            [this](const std::string& request) { return reply(RequestTarget(request)); });
}

} // namespace tessel::testing
