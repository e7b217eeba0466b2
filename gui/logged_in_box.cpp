#include "gui/logged_in_box.h"

#include "core/login_state.h"
#include "gui/box_wait.h"

namespace tessel {

std::optional<BoxState> ReadBoxState(AppContext& context, QWidget* window) {
    const DeviceCredentials credentials = Login();
    const HttpReply reply = WaitForBox(
        context.wait, window, [&] { return FetchWithRetries(credentials, UtilityPagePath, context.fetch); });
    if (!PageWasRead(reply)) {
        if (reply.verdict != Verdict::Cancelled)
            context.message("Connection Fail", "Connect", MessageIcon::Error);
        return std::nullopt;
    }
    return ParseBoxState(reply.Body);
}

LoginCheck CheckCurrentLogin(AppContext& context, QWidget* window) {
    const DeviceCredentials credentials = Login();
    return WaitForBox(context.wait, window, [&] { return CheckDeviceLogin(credentials, context.fetch); });
}

} // namespace tessel
