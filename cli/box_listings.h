#pragma once

#include "cli/output_form.h"
#include "core/console/ftp_rules.h"
#include "net/box_state.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel::cli {

// The box's own bytes for a folder or account the user named: the entry equal to the name, else
// the one entry that reads as the name once its invalid UTF-8 bytes are replaced, as the listings
// print it. None when no entry, or more than one, fits.
std::optional<std::string> MatchBoxName(const std::vector<std::string>& names, std::string_view typed);

// Every folder on the box's disk, in the box's order, and whether it is shared.
struct FolderEntry {
    std::string name;
    bool shared = false;
};
std::vector<FolderEntry> FolderEntries(const BoxState& box);
std::string FoldersJson(const std::vector<FolderEntry>& folders);
std::string FoldersText(const std::vector<FolderEntry>& folders);
// A row per folder: its name, then "shared" or "unshared".
std::string FoldersPlain(const std::vector<FolderEntry>& folders);
std::string FoldersOutput(const std::vector<FolderEntry>& folders, OutputForm form);

// The disk: its sleep time as the Disk Utility page shows it, whether the last scan left messages
// to clear, and the scan result's lines.
struct DiskReport {
    std::string sleepMinutes;
    bool scanMessages = false;
    std::vector<std::string> scanResult;
};
DiskReport DiskReportOf(const BoxState& box);
std::string DiskJson(const DiskReport& disk);
// The scan result's lines alone: {"scan_result": [...]}.
std::string ScanResultJson(const std::vector<std::string>& lines);
std::string DiskText(const DiskReport& disk);
// A row per key as in the JSON: sleep_minutes, scan_messages (yes or no), and scan_result, its
// lines ended by line feeds in one value.
std::string DiskPlain(const DiskReport& disk);
std::string DiskOutput(const DiskReport& disk, OutputForm form);

// The scan is running while its result says "please wait" (the box writes that when a scan
// starts) and over once the result is something else; an empty result tells nothing yet.
bool ScanIsOver(std::string_view result);

// The status texts of the FTP account list.
constexpr const char* EnabledAccountStatus = "Enable";
constexpr const char* DisabledAccountStatus = "Disable";

// The FTP server as the FTP Server and Modify FTP pages show it; an account's folders and access
// are read with the account selected on the box.
// An account the box did not select stays unread: its access and folders are unknown.
struct FtpAccountEntry {
    FtpAccountRow row;
    bool readOnly = false;
    std::vector<std::string> folders;
    bool read = false;
};
struct FtpListing {
    bool enabled = false;
    std::string port;
    bool anonymous = false;
    bool anonymousReadOnly = false;
    std::string anonymousHome;
    std::vector<FtpAccountEntry> accounts;
};
// Everything but the accounts' access and folders, which need a selection each.
FtpListing FtpListingOf(const BoxState& box);
// The anonymous users' home as the FTP Server page selects it: the box's home when it is one of
// the folders offered, else the first of them, else none.
std::string AnonymousHomeOf(const BoxState& box);
// Passwords are asterisks unless showSecrets. The port is a number, and each account's status is
// "enabled" as the server's is.
std::string FtpJson(const FtpListing& ftp, bool showSecrets);
std::string FtpText(const FtpListing& ftp, bool showSecrets);
// A row per account: name, password, access (read-only, read-write, or unread when the box did not
// select the account), status, and its folders separated by '/', which no folder name holds.
std::string FtpPlain(const FtpListing& ftp, bool showSecrets);
std::string FtpOutput(const FtpListing& ftp, bool showSecrets, OutputForm form);

} // namespace tessel::cli
