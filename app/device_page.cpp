/*
 * Connects the state page fetch to the login state: address, user name and password are taken from
 * it at each read, so a new login takes effect with the next one.
 */
#include "app/device_page.h"

#include "app/login_state.h"

namespace tessel {

DeviceCredentials CurrentCredentials() {
    const LoginState& login = Login();
    return DeviceCredentials{login.CurrentDeviceAddress, login.LoginUserName, login.LoginPassword};
}

std::string ReadUtilityPage(const AppContext& context, const PageFetcher& fetch) {
    return ReadUtilityPage(
        CurrentCredentials(),
        [&context] { context.message("Connection Fail", "Connect", MessageIcon::Error); }, fetch);
}

} // namespace tessel
