#pragma once

#include "platform/box_endpoint.h"
#include "platform/http_data_stream.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace tessel {

// Everything the upload sends besides its body.
struct UploadRequest {
    DeviceCredentials box;
    std::string path;
    std::string referer;
};

// How an upload ended, judged by the reply's status and Location, not by any error text.
struct UploadResult {
    enum class Outcome {
        Redirected,  // a 302; its Location names the page the box sends the user to
        Succeeded,   // a 2xx reply
        OtherStatus, // any other reply
        CutByBox,    // the box aborted or reset the connection while the body was going out
        FileFailed,  // the image could not be read whole, or changed size; the transfer was aborted
        Failed,      // no connection, a stalled transfer, no reply after the whole body, ...
        Cancelled,   // the user stopped the wait; nothing is reported
    };
    Outcome outcome = Outcome::Failed;
    long status = 0;
    std::string location;
};

// How far the body has gone out; written by the transfer, read by whoever shows it.
struct UploadProgress {
    std::atomic<std::uint64_t> sent{0};
    std::atomic<std::uint64_t> total{0};

    // Whether every byte of the body went out: a box that then did not answer may have it.
    bool wholeBodySent() const { return total > 0 && sent == total; }
};

// The HTTP side of the upload; tests put a scripted fake in its place.
class UploadTransport {
  public:
    virtual ~UploadTransport() = default;
    // A POST of the body with Basic credentials that does not follow redirects. Runs on a worker
    // thread: it touches nothing but its arguments.
    virtual UploadResult post(const UploadRequest& request, const THttpDataStream& body,
                              UploadProgress& progress) = 0;
};

} // namespace tessel
