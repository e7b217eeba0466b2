#pragma once

#include "platform/drive_mapping.h"

#include <string>

namespace tessel {

// The GVfs drives live in a module of their own, so that only a program that maps a drive loads
// GIO and the GVfs client.
constexpr const char* GioDriveModule = "libscan-tessel-gio-drives.so";
constexpr const char* GioDriveFactory = "ScanTesselNewGioDrives";

// What the module's factory is: a new GioNetworkDrives for the folders and companion command.
using GioDriveFactoryFunction = MappingNetworkDrives* (*)(const DriveFolders& folders,
                                                          const std::string& companionCommand);

} // namespace tessel
