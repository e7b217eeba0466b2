#pragma once

#include "platform/network_drive.h"

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace tessel {

// Where a user's drive letters and logon reconnections live.
struct DriveFolders {
    // One link per drive letter, named after the letter, pointing at the mounted share.
    std::filesystem::path links;
    // The desktop's autostart folder, where a remembered drive gets an entry that maps it again.
    std::filesystem::path autostart;

    // $XDG_DATA_HOME/scan-tessel/drives and $XDG_CONFIG_HOME/autostart, with the usual defaults.
    static DriveFolders ForCurrentUser();
};

// What a mapping came to: the result code and, when it failed, the system's own words.
struct DriveMapping {
    uint32_t code = DriveResult::NoError;
    std::string detail;
};

// Gives the share password when the box asks for one; not called when the desktop keyring
// already holds an accepted one.
using SharePassword = std::function<std::string()>;

// Network drives that also map with a password asked for only when the box wants one.
class MappingNetworkDrives : public NetworkDriveService {
  public:
    virtual DriveMapping map(const DriveConnection& connection, const SharePassword& password,
                             bool remember) = 0;
};

// The link that stands for a drive letter.
std::filesystem::path DriveLinkOf(const DriveFolders& folders, char letter);

// A letter is a network drive while its link exists, whether or not its share is mounted now;
// every other letter has no drive.
DriveType DriveTypeOfLink(const DriveFolders& folders, const std::string& rootPath);

// The drive letter of a root path ("z:\") or local name ("Z:"), in upper case.
inline std::optional<char> DriveLetterOf(const std::string& name) {
    if (name.size() < 2 || name[1] != ':' || !std::isalpha(static_cast<unsigned char>(name[0])))
        return std::nullopt;
    return char(std::toupper(static_cast<unsigned char>(name[0])));
}

// The `tessel` program beside the running one, or the one on the PATH.
std::string CompanionCommandPath();

} // namespace tessel
