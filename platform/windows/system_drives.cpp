/*
 * Builds the program's network drives on the real Windows calls from SystemDriveCalls.
 */
#include "platform/system_drives.h"

#include "platform/windows/windows_network_drives.h"

namespace tessel {

std::unique_ptr<MappingNetworkDrives> NewSystemNetworkDrives() {
    return std::make_unique<WindowsNetworkDrives>(SystemDriveCalls());
}

} // namespace tessel
