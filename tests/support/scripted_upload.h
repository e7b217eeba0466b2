#pragma once

#include "platform/upload_transport.h"

#include <cstdint>
#include <vector>

namespace tessel::testing {

// Answers every upload with the scripted result; records each request and the size of its body.
class ScriptedUpload final : public UploadTransport {
  public:
    UploadResult result{UploadResult::Outcome::Redirected, 302, "http://box/man_firm.htm"};
    std::vector<UploadRequest> requests;
    std::vector<std::uint64_t> bodySizes;
    // Whether the whole body went out before the result; else none of it did.
    bool wholeBodySent = true;

    UploadResult post(const UploadRequest& request, const THttpDataStream& body,
                      UploadProgress& progress) override {
        requests.push_back(request);
        bodySizes.push_back(body.Size());
        progress.total = body.Size();
        progress.sent = wholeBodySent ? body.Size() : 0;
        return result;
    }
};

} // namespace tessel::testing
