#include "gui/logged_in_box.h"

#include "core/login_state.h"
#include "gui/box_wait.h"

namespace tessel {

DeviceCredentials CurrentCredentials() {
    const LoginState& login = Login();
    return DeviceCredentials{login.CurrentDeviceAddress, login.LoginUserName, login.LoginPassword};
}

std::optional<BoxState> ReadBoxState(AppContext& context, QWidget* window) {
    const DeviceCredentials credentials = CurrentCredentials();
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
    const DeviceCredentials credentials = CurrentCredentials();
    return WaitForBox(context.wait, window, [&] { return CheckDeviceLogin(credentials, context.fetch); });
}

} // namespace tessel
