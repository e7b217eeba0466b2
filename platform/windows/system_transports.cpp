/*
 * Chooses WinHTTP for both commands and uploads; every call makes a new transport, which the
 * caller owns.
 */
#include "platform/system_transports.h"

#include "platform/windows/winhttp_command_transport.h"
#include "platform/windows/winhttp_upload_transport.h"

namespace tessel {

std::unique_ptr<CommandTransport> NewSystemCommandTransport() {
    return std::make_unique<WinHttpCommandTransport>();
}

std::unique_ptr<UploadTransport> NewSystemUploadTransport() {
    return std::make_unique<WinHttpUploadTransport>();
}

} // namespace tessel
