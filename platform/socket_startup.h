#pragma once

namespace tessel {

// Makes the system's sockets usable by this process. Every socket of the platform layer is opened
// after this call; it runs the system's start-up once per process (Winsock on Windows) and is free
// after the first call. Throws std::runtime_error when the system refuses.
void EnsureSocketsStarted();

} // namespace tessel
