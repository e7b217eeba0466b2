#include "net/page_read.h"

#include "platform/stop_scope.h"

#include <chrono>
#include <thread>

namespace tessel {
namespace {

constexpr int PageTries = 8;
constexpr std::chrono::milliseconds PauseBeforeTry{20};

// A box that answered but never finished, or a wait the user cancelled, is not asked again: the
// tries are for a box that has not answered yet.
bool EndsTheTries(Verdict verdict) {
    return verdict == Verdict::CutOff || verdict == Verdict::Cancelled;
}

} // namespace

bool PageWasRead(const HttpReply& reply) {
    return !reply.Body.empty() && reply.StatusCode == HttpStatusOk;
}

PageFetcher DevicePageFetcher() {
    return [](const DeviceCredentials& credentials, const std::string& path) {
        FetchLimits limits;
        limits.port = credentials.endpoint.port;
        return FetchDevicePage(credentials.endpoint.address, credentials.user, credentials.password, path,
                               limits);
    };
}

HttpReply FetchWithRetries(const DeviceCredentials& credentials, const std::string& path,
                           const PageFetcher& fetch, FirstTry firstTry) {
    HttpReply reply;
    for (int attempt = 0; attempt < PageTries; ++attempt) {
        if (attempt > 0 || firstTry == FirstTry::AfterPause)
            std::this_thread::sleep_for(PauseBeforeTry);
        if (StopRequested()) {
            reply = HttpReply{};
            reply.verdict = Verdict::Cancelled;
            break;
        }
        reply = fetch(credentials, path);
        if (!reply.Body.empty() || reply.StatusCode > 0 || EndsTheTries(reply.verdict))
            break;
    }
    return reply;
}

} // namespace tessel
