#pragma once

#include "app/app_context.h"
#include "net/state_page.h"

#include <string>

namespace tessel {

// The box and credentials of the login state, as the page fetch takes them.
DeviceCredentials CurrentCredentials();

// Reads the box's state page with the login state; a failed read shows "Connection Fail".
std::string ReadUtilityPage(const AppContext& context, const PageFetcher& fetch = DevicePageFetcher());

} // namespace tessel
