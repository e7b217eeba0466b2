#include "net/login_check.h"

namespace tessel {

LoginCheck CheckDeviceLogin(const DeviceCredentials& credentials, const PageFetcher& fetch,
                            FirstTry firstTry) {
    if (credentials.endpoint.address.empty())
        return {};
    const HttpReply reply = FetchWithRetries(credentials, UtilityPagePath, fetch, firstTry);
    return {reply.verdict, !reply.Body.empty()};
}

} // namespace tessel
