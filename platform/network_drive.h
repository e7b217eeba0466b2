#pragma once

#include "platform/text_key.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

// The text the drive mapping window shows for a result code; the command line prints the same.
inline const char* DriveResultMessage(uint32_t code) {
    switch (code) {
    case DriveResult::NoError:
        return TextKey("Remote Device Connected");
    case DriveResult::AccessDenied:
        return TextKey("Access to the network resource was denied.");
    case DriveResult::BadDeviceType:
        return TextKey("The type of local device and the type of network resource do not match.");
    case DriveResult::BadNetName:
        return TextKey("The resource name is invalid, or the named resource cannot be located.");
    case DriveResult::AlreadyAssigned:
        return TextKey("The local device is already connected to a network resource.");
    case DriveResult::InvalidPassword:
        return TextKey("The password is invalid.");
    case DriveResult::Busy:
    case DriveResult::BadProvider:
        return TextKey("The value specified by provider does not match any provider.");
    case DriveResult::BadDevice:
        return TextKey("The value specified by Disk Number is invalid.");
    case DriveResult::DeviceAlreadyRemembered:
        return TextKey("An entry for the device specified in Disk Number is already in the user profile.");
    case DriveResult::NoNetOrBadPath:
        return TextKey("A network component has not started.");
    case DriveResult::CannotOpenProfile:
        return TextKey("The system is unable to open the user profile.");
    case DriveResult::BadProfile:
        return TextKey("The user profile is in an incorrect format.");
    case DriveResult::ExtendedError:
        return TextKey("A network-specific error occurred.");
    case DriveResult::NoNetwork:
        return TextKey("No network.");
    case DriveResult::Cancelled:
        return TextKey("The connection was cancelled by the user.");
    default:
        return TextKey("Exception Error.");
    }
}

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

// The drive letters a mapping may take, highest first: Z down to D, leaving out drives of the PC
// and letters connected to a share now. A letter whose remembered share cannot be reached now is
// free again.
inline std::vector<char> FreeDriveLetters(NetworkDriveService& drives) {
    std::vector<char> letters;
    for (char letter = 'Z'; letter >= 'D'; --letter) {
        const DriveType type = drives.driveType(std::string{char(letter - 'A' + 'a'), ':', '\\'});
        if (type != DriveType::Remote && type != DriveType::Unknown && type != DriveType::NoRootDirectory)
            continue;
        const std::optional<std::string> remote = drives.remoteNameOf(std::string{letter, ':'});
        if (!remote || remote->empty())
            letters.push_back(letter);
    }
    return letters;
}

// The connection of a drive letter to a shared folder of the box; a box's folder PUBLIC when
// none is named.
inline DriveConnection ShareConnection(const std::string& address, char letter, const std::string& folder) {
    return DriveConnection{std::string{letter, ':'},
                           "\\\\" + address + "\\" + (folder.empty() ? "PUBLIC" : folder)};
}

} // namespace tessel
