#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessel {

// The names of the state page's keys; nothing else in the program spells them.
namespace StateKey {
constexpr const char* HostName = "host_name";
constexpr const char* GroupName = "group_name";
constexpr const char* CurrentTime = "sntp_time";
constexpr const char* Year = "sntp_day0";
constexpr const char* Month = "sntp_day1";
constexpr const char* Day = "sntp_day2";
constexpr const char* Hour = "sntp_time0";
constexpr const char* Minute = "sntp_time1";
constexpr const char* Second = "sntp_time2";
constexpr const char* SntpAuto = "sntp_auto";
constexpr const char* TimeServerMode = "sntp_timeserver";
constexpr const char* TimeServer = "sntp_server";
constexpr const char* TimeZone = "sntp_zone";
constexpr const char* IpAddress = "ip_addr";
constexpr const char* MacAddress = "mac_addr";
constexpr const char* DhcpServer = "dhcps_option";
constexpr const char* FirmwareVersion = "firm_ver";
constexpr const char* DiskId = "disk_id";
constexpr const char* FreeSize = "free_size";
constexpr const char* TotalSize = "total_size";
constexpr const char* DefaultLanguage = "default_lang";
constexpr const char* LanguageList = "lang_list";
constexpr const char* AddressType = "ip_type";
constexpr const char* Address = "ip";
constexpr const char* SubnetMask = "submask";
constexpr const char* Gateway = "gateway";
constexpr const char* PrimaryDns = "pdns";
constexpr const char* SecondaryDns = "sdns";
constexpr const char* Folders = "share_list";
constexpr const char* AllowedShares = "allow_share";
constexpr const char* DiskSleep = "disk_idle_value";
constexpr const char* DiskScanErrors = "disk_fix_enable";
constexpr const char* DiskScanResult = "disk_scan";
constexpr const char* FtpStatus = "ftps_status";
constexpr const char* FtpPort = "ftps_port";
constexpr const char* FtpAnonymous = "ftp_anon_stu";
constexpr const char* FtpAnonymousReadOnly = "ftp_a_att";
constexpr const char* FtpFolders = "ftps_dir_list";
constexpr const char* FtpAnonymousHome = "ftps_home_def";
constexpr const char* FtpAccount = "ftps_account";
constexpr const char* FtpAccountReadOnly = "ftps_att";
constexpr const char* FtpAccountFolders = "ftps_share_list";
// Secrets that listings mask unless asked.
constexpr const char* FtpAccountPassword = "ftps_account_passwd";
constexpr const char* FtpAccountList = "ftp_ac_list";
} // namespace StateKey

// The value the box marks a switched-on option with.
constexpr std::string_view CheckedValue = "checked";

// The box's state page, read once: every value the windows and the command line use, as the box
// sent it (empty when the page lacks the key), with the box's on/off marks as flags.
struct BoxState {
    std::string hostName;
    std::string groupName;

    std::string currentTime;
    std::string year, month, day, hour, minute, second;
    bool sntpEnabled = false;
    // "0": one of the listed time servers; anything else: a server the user typed.
    std::string timeServerMode;
    std::string timeServer;
    std::string timeZone;

    std::string ipAddress;
    std::string macAddress;
    bool dhcpServerEnabled = false;

    std::string firmwareVersion;
    std::string diskId;
    std::string freeSize;
    std::string totalSize;
    std::string defaultLanguage;
    std::string languageList;

    std::string addressType;
    std::string address;
    std::string subnetMask;
    std::string gateway;
    std::string primaryDns;
    std::string secondaryDns;

    // Every folder on the disk and the shared ones, as HTML option lists.
    std::string folders;
    std::string allowedShares;

    // The disk: the sleep time as the box sent it (its own text runs up to a "; inside the value),
    // the scan's error mark and the scan's result, lines separated by line feeds.
    std::string diskSleep;
    std::string diskScanErrors;
    std::string diskScanResult;

    // The FTP server, its anonymous access, its folders and accounts (option lists), and the
    // account the box has selected for editing.
    std::string ftpStatus;
    std::string ftpPort;
    bool ftpAnonymous = false;
    bool ftpAnonymousReadOnly = false;
    std::string ftpFolders;
    std::string ftpAnonymousHome;
    std::string ftpAccountList;
    std::string ftpAccount;
    std::string ftpAccountPassword;
    bool ftpAccountReadOnly = false;
    std::string ftpAccountFolders;

    bool listedTimeServer() const { return timeServerMode == "0"; }
    bool ftpEnabled() const { return ftpStatus == "ENABLE"; }
    // Any mark but exactly "DISABLE" means the last scan left messages to clear.
    bool scanErrorsToClear() const { return diskScanErrors != "DISABLE"; }
};

BoxState ParseBoxState(std::string_view page);

} // namespace tessel
