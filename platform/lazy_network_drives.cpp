/*
 * Answers what the drive links alone can tell and forwards the rest to an object made by a factory
 * in a separately loaded module. Those forwarded calls go through loaded(), which keeps either the
 * object or the error text for later calls.
 */
#include "platform/lazy_network_drives.h"

#include "platform/gio_drive_module.h"
#include "platform/module_loader.h"

namespace tessel {

LazyNetworkDrives::LazyNetworkDrives(DriveFolders folders, std::string companionCommand)
    : m_folders(std::move(folders)), m_companionCommand(std::move(companionCommand)) {}

LazyNetworkDrives::~LazyNetworkDrives() = default;

DriveType LazyNetworkDrives::driveType(const std::string& rootPath) {
    return DriveTypeOfLink(m_folders, rootPath);
}

std::optional<std::string> LazyNetworkDrives::remoteNameOf(const std::string& localName) {
    // A name without a remote link is answered here, before loaded() could bring in the module.
    if (DriveTypeOfLink(m_folders, localName) != DriveType::Remote)
        return std::nullopt;
    MappingNetworkDrives* drives = loaded();
    return drives ? drives->remoteNameOf(localName) : std::nullopt;
}

uint32_t LazyNetworkDrives::addConnection(const DriveConnection& connection, const std::string& password,
                                          bool remember) {
    MappingNetworkDrives* drives = loaded();
    return drives ? drives->addConnection(connection, password, remember) : DriveResult::NoNetOrBadPath;
}

DriveMapping LazyNetworkDrives::map(const DriveConnection& connection, const SharePassword& password,
                                    bool remember) {
    MappingNetworkDrives* drives = loaded();
    if (!drives)
        return {DriveResult::NoNetOrBadPath, m_loadError};
    return drives->map(connection, password, remember);
}

MappingNetworkDrives* LazyNetworkDrives::loaded() {
    // An error text marks a failed load, which is not tried again; callers then get nullptr.
    if (m_drives || !m_loadError.empty())
        return m_drives.get();
    const ModuleSymbol factory = LoadModuleSymbol(GioDriveModule, GioDriveFactory);
    if (!factory.address) {
        // The fixed prefix keeps this text from being empty even without a loader message, as the
        // test above relies on it.
        m_loadError = "cannot load the network drive module: " + factory.error;
        return nullptr;
    }
    // The factory's object is owned by m_drives from here on.
    m_drives.reset(reinterpret_cast<GioDriveFactoryFunction>(factory.address)(m_folders, m_companionCommand));
    return m_drives.get();
}

} // namespace tessel
