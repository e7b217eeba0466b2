/*
 * Tries a login by fetching the state page with it, then sorts the reply by its body first and its
 * status second.
 */
#include "net/login_check.h"

namespace tessel {

LoginCheck CheckDeviceLogin(const DeviceCredentials& credentials, const PageFetcher& fetch,
                            FirstTry firstTry) {
    if (credentials.address.empty())
        return {};
    const HttpReply reply = FetchWithRetries(credentials, UtilityPagePath, fetch, firstTry);
    return {LoginResultOf(reply), reply.verdict};
}

LoginResult LoginResultOf(const HttpReply& reply) {
    // SplitReply leaves the body empty when the text has no "<HTML>", so a bare 401 ends here and
    // not as Refused.
    if (reply.Body.empty())
        return LoginResult::NoAnswer;
    if (reply.StatusCode == HttpStatusOk)
        return LoginResult::Accepted;
    if (reply.StatusCode == HttpStatusUnauthorized)
        return LoginResult::Refused;
    return LoginResult::OtherStatus;
}

} // namespace tessel
