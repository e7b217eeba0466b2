#include "platform/socket_startup.h"

#include <stdexcept>
#include <string>
#include <winsock2.h>

namespace tessel {
namespace {

// Winsock 2.2 for the life of the process; the system releases it when the process ends.
class WinsockSession {
  public:
    WinsockSession() {
        WSADATA data{};
        m_result = WSAStartup(MAKEWORD(2, 2), &data);
    }
    int result() const { return m_result; }

  private:
    int m_result = 0;
};

} // namespace

void EnsureSocketsStarted() {
    static const WinsockSession session;
    if (session.result() != 0)
        throw std::runtime_error("cannot start Windows sockets (error " + std::to_string(session.result()) +
                                 ")");
}

} // namespace tessel
