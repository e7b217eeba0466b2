#include "net/login_check.h"

namespace tessel {

LoginResult CheckDeviceLogin(const DeviceCredentials& credentials, const PageFetcher& fetch) {
    if (credentials.address.empty())
        return LoginResult::NoAnswer;
    const HttpReply reply = FetchWithRetries(credentials, UtilityPagePath, fetch);
    if (reply.Body.empty())
        return LoginResult::NoAnswer;
    if (reply.StatusCode == HttpStatusOk)
        return LoginResult::Accepted;
    if (reply.StatusCode == HttpStatusUnauthorized)
        return LoginResult::Refused;
    return LoginResult::OtherStatus;
}

} // namespace tessel
