#pragma once

#include "gui/app_context.h"
#include "net/box_state.h"
#include "net/login_check.h"

#include <optional>

class QWidget;

namespace tessel {

// Reads the box's state page with the login state while `window` waits. A page that could not
// be read shows "Connection Fail" and gives nothing; a read the user cancelled shows nothing.
std::optional<BoxState> ReadBoxState(AppContext& context, QWidget* window);

// Checks the login state's credentials against the box while `window` waits; the user may
// cancel it (verdict Cancelled).
LoginCheck CheckCurrentLogin(AppContext& context, QWidget* window);

} // namespace tessel
