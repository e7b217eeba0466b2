#pragma once

#include "platform/drive_mapping.h"

#include <memory>
#include <string>

namespace tessel {

// The GVfs network drives, loaded from their module on the first question that needs them: a
// program that never maps a drive never loads GIO. Which letters have a drive is told by their
// links, without GIO. Without the module the drives answer as a system whose network
// component has not started.
class LazyNetworkDrives final : public MappingNetworkDrives {
  public:
    LazyNetworkDrives(DriveFolders folders, std::string companionCommand);
    ~LazyNetworkDrives() override;

    DriveType driveType(const std::string& rootPath) override;
    std::optional<std::string> remoteNameOf(const std::string& localName) override;
    uint32_t addConnection(const DriveConnection& connection, const std::string& password,
                           bool remember) override;
    DriveMapping map(const DriveConnection& connection, const SharePassword& password,
                     bool remember) override;

  private:
    // The loaded drives, or nullptr with m_loadError saying why.
    MappingNetworkDrives* loaded();

    DriveFolders m_folders;
    std::string m_companionCommand;
    std::unique_ptr<MappingNetworkDrives> m_drives;
    std::string m_loadError;
};

} // namespace tessel
