#include "platform/gio_drive_module.h"
#include "platform/gio_network_drives.h"

extern "C" [[gnu::visibility("default")]] tessel::MappingNetworkDrives*
ScanTesselNewGioDrives(const tessel::DriveFolders& folders, const std::string& companionCommand) {
    return new tessel::GioNetworkDrives(folders, companionCommand);
}

namespace {
// The factory's type is checked here, where both sides are known.
[[maybe_unused]] constexpr tessel::GioDriveFactoryFunction CheckedFactory = ScanTesselNewGioDrives;
} // namespace
