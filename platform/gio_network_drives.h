#pragma once

#include "platform/drive_mapping.h"

#include <cstdint>
#include <optional>
#include <string>

typedef struct _GError GError;

namespace tessel {

// Network drives as user-level SMB mounts of GVfs: no root, the file manager shows them, and the
// keyring remembers passwords of drives that reconnect at logon.
class GioNetworkDrives final : public MappingNetworkDrives {
  public:
    // companionCommand: the `tessel` program that a remembered drive's logon entry runs.
    GioNetworkDrives(DriveFolders folders, std::string companionCommand);

    DriveType driveType(const std::string& rootPath) override;
    std::optional<std::string> remoteNameOf(const std::string& localName) override;
    uint32_t addConnection(const DriveConnection& connection, const std::string& password,
                           bool remember) override;

    DriveMapping map(const DriveConnection& connection, const SharePassword& password,
                     bool remember) override;

  private:
    std::filesystem::path linkOf(char letter) const;
    std::optional<std::string> mountedRemoteName(char letter) const;
    bool placeLink(char letter, const std::string& sharePath) const;
    std::filesystem::path logonEntryOf(char letter) const;
    // Writes the letter's logon entry for the share, or removes it when there is none to remember.
    bool rememberAtLogon(char letter, const std::optional<std::string>& remoteName) const;

    DriveFolders m_folders;
    std::string m_companionCommand;
};

// "\\ADDRESS\FOLDER" as the URI GIO mounts: "smb://ADDRESS/FOLDER", the folder percent-encoded.
std::optional<std::string> SmbUriOf(const std::string& remoteName);

// The remote name of a mounted share's URI: "smb://ADDRESS/FOLDER/" gives "\\ADDRESS\FOLDER".
std::optional<std::string> RemoteNameOfUri(const std::string& uri);

// The GIO error code a failed mount stands for. GVfs reports most failures of an SMB mount as a
// plain failure whose text ends with the system's words for the error number.
int MountErrorCodeOf(const GError& error);

// The result code for a failed mount, from GIO's error code and whether the box had been given
// the password and asked for one again (GVfs reports a refused password as a denial).
uint32_t DriveResultOfMountError(int gioErrorCode, bool passwordRefused);

// The text of the autostart entry that maps the drive again at logon. No password in it: the
// keyring holds that.
std::string LogonEntryText(const std::string& companionCommand, const std::string& address,
                           const std::string& folder, char letter);

} // namespace tessel
