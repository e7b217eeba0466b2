/*
 * Pairs the current user's drive folders with the companion command's path in one
 * LazyNetworkDrives.
 */
#include "platform/system_drives.h"

#include "platform/lazy_network_drives.h"

namespace tessel {

std::unique_ptr<MappingNetworkDrives> NewSystemNetworkDrives() {
    return std::make_unique<LazyNetworkDrives>(DriveFolders::ForCurrentUser(), CompanionCommandPath());
}

} // namespace tessel
