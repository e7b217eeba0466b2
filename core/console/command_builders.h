#pragma once

#include "net/command_sender.h"
#include "platform/upload_transport.h"

#include <string>

namespace tessel {

constexpr int RepeatedCommandTries = 15;

DeviceCommand IdentityCommand(const std::string& hostName, const std::string& groupName);
DeviceCommand AdminPasswordCommand(const std::string& password, const std::string& verification);

// The date and time group as the user left it.
struct DateTimeSettings {
    std::string year, month, day, hour, minute, second;
    bool sntpEnabled = true;
    bool listedServerChosen = true;
    std::string listedServer; // empty when no list entry is selected
    std::string typedServer;
    int zoneEntry = -1; // position in the time zone list, -1 when none is selected
    // The zone as the box sent it, sent back as it came when no entry is selected: a zone outside
    // the list stays the box's zone. Empty: none to keep.
    std::string boxZone{};
};
DeviceCommand DateTimeCommand(const DateTimeSettings& settings);

DeviceCommand DhcpServerCommand(bool enabled);
// languageEntry: position in the box's language list, -1 when none is selected; then the language
// as the box sent it goes back as it came (empty: none to keep).
DeviceCommand LanguageCommand(int languageEntry, const std::string& boxLanguage = {});

struct StaticAddress {
    std::string address, subnetMask, gateway, primaryDns, secondaryDns;
};
DeviceCommand AutomaticAddressCommand();
DeviceCommand StaticAddressCommand(const StaticAddress& settings);

// Maintenance: each is sent once; the box restarts after the reboot.
DeviceCommand RebootCommand();
DeviceCommand FactoryDefaultsCommand();

// The firmware upload's body: its fields, the image's part and, once the image is in, its closing.
THttpDataStream::FileOutcome FirmwareUploadBody(THttpDataStream& body, const std::string& imagePath);
// Where the firmware upload goes, sent as from the Maintenance page.
UploadRequest FirmwareUploadRequest(const DeviceCredentials& box);
// Whether the box sent the upload on to its failure page: it refused the image.
bool FirmwareRefused(const UploadResult& result);

// Page names of the folder, disk and FTP commands.
constexpr const char* FileServerCommandPage = "smb.htm";
constexpr const char* DiskCommandPage = "sto.htm";
constexpr const char* ModifyFtpCommandPage = "ftp_mod.htm";

// Folders. A folder is named by the box's own bytes for it, percent-encoded here. The folder
// commands go out from the File Server page (FileServerCommandPage) and from the Modify FTP page
// (ModifyFtpCommandPage); the page name decides which page the box's answer reloads.
DeviceCommand ShareFolderCommand(const std::string& folder);
DeviceCommand UnshareFolderCommand(const std::string& folder);
DeviceCommand CreateFolderCommand(const std::string& folder, const char* page);
DeviceCommand RenameFolderCommand(const std::string& newName, const std::string& oldName, const char* page);
DeviceCommand DeleteFolderCommand(const std::string& folder, const char* page);
DeviceCommand SharePasswordCommand(const std::string& folder, const std::string& password,
                                   const std::string& verification);

// The disk. The sleep time goes out as typed; the caller has checked that it is digits.
DeviceCommand FormatDiskCommand();
DeviceCommand DiskSleepCommand(const std::string& typedMinutes);
DeviceCommand StartDiskScanCommand();
DeviceCommand ClearScanErrorsCommand();

// The FTP server. The port goes out as typed; the caller has checked that it is digits. An
// account is named to the box by its value (the hidden identifier of its list entry), except by
// the En/Disable command, which names the account's row in the list.
constexpr const char* NewFtpAccountValue = "255";
DeviceCommand FtpServerCommand(bool enabled, const std::string& typedPort);
DeviceCommand FtpAnonymousCommand(bool enabled, bool readOnly, const std::string& homeFolder);
// Selects the account the box describes on its state page from now on; NewFtpAccountValue
// selects a new entry for the account dialog.
DeviceCommand SelectFtpAccountCommand(const std::string& accountValue);
DeviceCommand ToggleFtpAccountCommand(size_t row);
DeviceCommand DeleteFtpAccountCommand(const std::string& accountValue);
DeviceCommand AddFtpAccountCommand(const std::string& name);
DeviceCommand SetFtpAccountCommand(const std::string& account, const std::string& password, bool readOnly);
DeviceCommand AddFtpAccountFolderCommand(const std::string& account, const std::string& folder);
DeviceCommand RemoveFtpAccountFolderCommand(const std::string& account, const std::string& folder);

} // namespace tessel
