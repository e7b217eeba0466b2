#include "core/login_state.h"

namespace tessel {

DeviceCredentials& Login() {
    static DeviceCredentials state;
    return state;
}

} // namespace tessel
