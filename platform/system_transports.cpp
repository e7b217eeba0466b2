/*
 * Binds both transport factories to the curl classes; each call builds a separate object, which
 * the caller owns.
 */
#include "platform/system_transports.h"

#include "platform/curl_command_transport.h"
#include "platform/curl_upload_transport.h"

namespace tessel {

std::unique_ptr<CommandTransport> NewSystemCommandTransport() {
    return std::make_unique<CurlCommandTransport>();
}

std::unique_ptr<UploadTransport> NewSystemUploadTransport() {
    return std::make_unique<CurlUploadTransport>();
}

} // namespace tessel
