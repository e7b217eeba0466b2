#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tessel {

// What kind of drive a drive letter stands for.
enum class DriveType { Unknown, NoRootDirectory, Removable, Fixed, Remote, Optical, RamDisk };

// Result codes of a drive mapping, as the drive mapping window reports them.
namespace DriveResult {
constexpr uint32_t NoError = 0;
constexpr uint32_t AccessDenied = 5;
constexpr uint32_t BadDeviceType = 66;
constexpr uint32_t BadNetName = 67;
constexpr uint32_t AlreadyAssigned = 85;
constexpr uint32_t InvalidPassword = 86;
constexpr uint32_t Busy = 170;
constexpr uint32_t BadDevice = 1200;
constexpr uint32_t DeviceAlreadyRemembered = 1202;
constexpr uint32_t NoNetOrBadPath = 1203;
constexpr uint32_t BadProvider = 1204;
constexpr uint32_t CannotOpenProfile = 1205;
constexpr uint32_t BadProfile = 1206;
constexpr uint32_t ExtendedError = 1208;
constexpr uint32_t NoNetwork = 1222;
constexpr uint32_t Cancelled = 1223;
} // namespace DriveResult

// A drive letter connected to a share of a box: local name "Z:", remote name "\\host\share".
struct DriveConnection {
    std::string localName;
    std::string remoteName;
};

// The PC's drive letters and network drive connections.
class NetworkDriveService {
  public:
    virtual ~NetworkDriveService() = default;
    // The kind of drive behind a root path such as "z:\".
    virtual DriveType driveType(const std::string& rootPath) = 0;
    // The remote name a local name such as "Z:" is connected to; none when the question fails
    // (no connection, or a remembered one that is unavailable now).
    virtual std::optional<std::string> remoteNameOf(const std::string& localName) = 0;
    // Connects the drive with the password (empty is a real, empty password) and the system's
    // default user; remember = restore the connection at the next logon. Returns a result code.
    virtual uint32_t addConnection(const DriveConnection& connection, const std::string& password,
                                   bool remember) = 0;
};

} // namespace tessel
