#pragma once

#include "platform/command_transport.h"
#include "platform/upload_transport.h"

#include <memory>

namespace tessel {

// The system's HTTP client behind the command and upload seams: libcurl, opened on the first
// transfer, on Linux; WinHTTP on Windows.
std::unique_ptr<CommandTransport> NewSystemCommandTransport();
std::unique_ptr<UploadTransport> NewSystemUploadTransport();

} // namespace tessel
