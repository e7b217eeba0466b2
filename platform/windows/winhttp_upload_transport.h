#pragma once

#include "platform/upload_transport.h"

#include <chrono>

namespace tessel {

// The upload over WinHTTP: HTTP/1.0, the body streamed from its pieces with its Content-Length.
class WinHttpUploadTransport final : public UploadTransport {
  public:
    // A transfer that moves no byte for `stall` ends as failed.
    explicit WinHttpUploadTransport(std::chrono::seconds stall = std::chrono::seconds(30)) : m_stall(stall) {}

    UploadResult post(const UploadRequest& request, const THttpDataStream& body,
                      UploadProgress& progress) override;

  private:
    std::chrono::seconds m_stall;
};

} // namespace tessel
