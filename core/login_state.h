#pragma once

#include <string>

namespace tessel {

// The box being worked on and the credentials last tried on it. Process-wide, empty at start,
// never stored anywhere.
struct LoginState {
    std::string CurrentDeviceAddress;
    std::string LoginUserName;
    std::string LoginPassword;
};

LoginState& Login();

} // namespace tessel
