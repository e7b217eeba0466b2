/*
 * Holds the one shared login record, created on first use.
 */
#include "core/login_state.h"

namespace tessel {

LoginState& Login() {
    static LoginState state;
    return state;
}

} // namespace tessel
