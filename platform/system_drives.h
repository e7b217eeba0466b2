#pragma once

#include "platform/drive_mapping.h"

#include <memory>

namespace tessel {

// The network drives of the system the program runs on, for the current user: the GVfs drives
// on Linux, the Windows network provider's on Windows.
std::unique_ptr<MappingNetworkDrives> NewSystemNetworkDrives();

} // namespace tessel
