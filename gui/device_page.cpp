#include "gui/device_page.h"

#include "core/login_state.h"

namespace tessel {

DeviceCredentials CurrentCredentials() {
    const LoginState& login = Login();
    return DeviceCredentials{login.CurrentDeviceAddress, login.LoginUserName, login.LoginPassword};
}

std::optional<BoxState> ReadBoxState(AppContext& context, QWidget* window) {
    const DeviceCredentials credentials = CurrentCredentials();
    const HttpReply reply = context.wait.run(
        window, [&] { return FetchWithRetries(credentials, UtilityPagePath, context.fetch); });
    if (reply.Body.empty() || reply.StatusCode != HttpStatusOk) {
        context.message("Connection Fail", "Connect", MessageIcon::Error);
        return std::nullopt;
    }
    return ParseBoxState(reply.Body);
}

LoginCheck CheckCurrentLogin(AppContext& context, QWidget* window) {
    const DeviceCredentials credentials = CurrentCredentials();
    return context.wait.run(window, [&] { return CheckDeviceLogin(credentials, context.fetch); });
}

} // namespace tessel
