#pragma once

#include "platform/box_endpoint.h"

namespace tessel {

// The box being worked on and the credentials last tried on it. Process-wide, empty at start,
// never stored anywhere.
DeviceCredentials& Login();

} // namespace tessel
