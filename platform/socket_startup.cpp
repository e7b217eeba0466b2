#include "platform/socket_startup.h"

namespace tessel {

// POSIX sockets need no start-up; a write to a closed peer is kept from raising SIGPIPE by the
// MSG_NOSIGNAL of every send.
void EnsureSocketsStarted() {}

} // namespace tessel
