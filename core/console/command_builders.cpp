#include "core/console/command_builders.h"

#include "core/console/status_rules.h"
#include "net/url_encode.h"

namespace tessel {
namespace {

// The leading "&" relies on the query already having a first parameter. The value must arrive
// encoded, as nothing is escaped here: "R_dhcps" and "ENABLE" give "&R_dhcps=ENABLE".
std::string Parameter(const char* name, const std::string& encodedValue) {
    return std::string("&") + name + "=" + encodedValue;
}

// One try is the default, so a command is repeated only if its builder asks for it by passing
// RepeatedCommandTries.
DeviceCommand Command(std::string pathAndQuery, std::string page, int tries = 1) {
    DeviceCommand command;
    command.pathAndQuery = std::move(pathAndQuery);
    command.page = std::move(page);
    command.tries = tries;
    return command;
}

// Typed values go out escaped only where they would otherwise change the query's shape.
std::string Typed(const char* name, const std::string& value) {
    return Parameter(name, EncodeQueryValue(value));
}

// The value of the list's selected entry (its position plus the first entry's value), else the
// value the box has, kept as it came: a value outside the list stays the box's own.
std::string SelectedOrKept(const char* name, int entry, int firstEntryValue, const std::string& boxValue) {
    // With a first value of 1, entry 3 is sent as 4, while entry -1 with "40" from the box is sent
    // as 40. If the box gave nothing either, the sum is still formed: for languages, -1 + 0 goes
    // out as -1.
    if (entry < 0 && !boxValue.empty())
        return Typed(name, boxValue);
    return Parameter(name, std::to_string(entry + firstEntryValue));
}

} // namespace

// Changing the names always sends enable=1 along with them; the page offers no choice for it.
DeviceCommand IdentityCommand(const std::string& hostName, const std::string& groupName) {
    return Command("/nas.cgi?redirect=id.htm&failure=fail.htm&type=cifs_config_apply&enable=1" +
                       Typed("hostname", hostName) + Typed("group_name", groupName),
                   "id.htm");
}

DeviceCommand AdminPasswordCommand(const std::string& password, const std::string& verification) {
    // The second parameter's name ends in the letter l, not the digit 1, unlike the numbered names
    // of the share password command.
    DeviceCommand command = Command("/man.cgi?redirect=sys_auth.htm&failure=fail.htm&type=auth_apply" +
                                        Parameter("TF_password", UrlEncode(password)) +
                                        Parameter("TF_passwordl", UrlEncode(verification)),
                                    PasswordCommandPage);
    // The query holds the password in escaped form only, so the plain text is kept beside it.
    command.newAdminPassword = password;
    return command;
}

DeviceCommand DateTimeCommand(const DateTimeSettings& settings) {
    return Command(
        "/man.cgi?redirect=sys_sntp.htm&failure=fail.htm&type=sntp_apply&sntp_time=" +
            Typed("day0", settings.year) + Typed("day1", settings.month) + Typed("day2", settings.day) +
            Typed("time0", settings.hour) + Typed("time1", settings.minute) +
            Typed("time2", settings.second) +
            Parameter("R_sntp", settings.sntpEnabled ? "ENABLE" : "DISABLE") +
            Parameter("R_sntp_server", settings.listedServerChosen ? "0" : "1") +
            Typed("Sntp_ip", settings.listedServer) +
            Typed("sntp_input", TrimSpaceAndControls(settings.typedServer)) +
            SelectedOrKept("sntp_timezone", settings.zoneEntry, ZoneOfFirstEntry, settings.boxZone),
        "sys_sntp.htm");
}

DeviceCommand DhcpServerCommand(bool enabled) {
    // The pool and the lease are not offered to the user; the box always gets these.
    return Command(
        "/dhcps.cgi?redirect=status.htm&failure=fail.htm&type=dhcps_apply" +
            Parameter("R_dhcps", enabled ? "ENABLE" : "DISABLE") +
            "&TF_wins=&TF_ippoolmin=2&TF_ippoolmax=254&TF_lease_day=1&TF_lease_hr=0&TF_lease_min=0",
        "status.htm", RepeatedCommandTries);
}

// Languages count from 0, so the list position is sent unchanged.
DeviceCommand LanguageCommand(int languageEntry, const std::string& boxLanguage) {
    return Command("/nas.cgi?redirect=status.htm&failure=fail.htm&type=nas_lang_apply" +
                       SelectedOrKept("lang", languageEntry, 0, boxLanguage),
                   "status.htm", RepeatedCommandTries);
}

DeviceCommand AutomaticAddressCommand() {
    DeviceCommand command = Command(
        "/dhcpc.cgi?redirect=if_cfg.htm&failure=fail.htm&type=dhcpc_apply&ifname=", AddressCommandPage,
        RepeatedCommandTries);
    // With an automatic address the new one is not known beforehand, so the change is marked true
    // with an empty address. The static command below marks it false and names the address.
    command.addressChange = AddressChange{true, {}};
    return command;
}

DeviceCommand StaticAddressCommand(const StaticAddress& settings) {
    DeviceCommand command = Command(
        "/if.cgi?redirect=if_cfg.htm&failure=fail.htm&type=wan_fixip_apply" + Typed("ip", settings.address) +
            Typed("submask", settings.subnetMask) + Typed("gateway", settings.gateway) +
            Typed("pdns", settings.primaryDns) + Typed("sdns", settings.secondaryDns),
        AddressCommandPage, RepeatedCommandTries);
    // Keeps the address as given, apart from the escaped copy in the query.
    command.addressChange = AddressChange{false, settings.address};
    return command;
}

// Differs from the factory reset only in its type. Both keep the single default try, so neither is
// marked for repeating.
DeviceCommand RebootCommand() {
    return Command("/man.cgi?redirect=reboot.htm&failure=fail.htm&type=reboot", MaintenanceCommandPage);
}

DeviceCommand FactoryDefaultsCommand() {
    return Command("/man.cgi?redirect=reboot.htm&failure=fail.htm&type=default_setting",
                   MaintenanceCommandPage);
}

THttpDataStream::FileOutcome FirmwareUploadBody(THttpDataStream& body, const std::string& imagePath) {
    body.AppendField("redirect", "man_firm.htm");
    body.AppendField("failure", "fail.htm");
    body.AppendField("type", "file_upload");
    const THttpDataStream::FileOutcome outcome =
        body.AppendFilePart("filename", imagePath, "application/octet-stream");
    if (outcome == THttpDataStream::FileOutcome::Appended)
        body.AppendClosing();
    return outcome;
}

UploadRequest FirmwareUploadRequest(const DeviceCredentials& box) {
    return {box, "/man.cgi", box.endpoint.url(std::string("/") + MaintenanceCommandPage)};
}

bool FirmwareRefused(const UploadResult& result) {
    return result.outcome == UploadResult::Outcome::Redirected &&
           result.location.find("fail.htm") != std::string::npos;
}

// Sharing and unsharing use the same type. They differ in the folder's parameter and the closing
// word: share_list goes with add=New, allow_share with del=Remove. Change them only as pairs.
DeviceCommand ShareFolderCommand(const std::string& folder) {
    return Command("/nas.cgi?redirect=smb.htm&failure=fail.htm&type=nas_apply" +
                       Parameter("share_list", UrlEncode(folder)) + "&add=New",
                   FileServerCommandPage, RepeatedCommandTries);
}

DeviceCommand UnshareFolderCommand(const std::string& folder) {
    return Command("/nas.cgi?redirect=smb.htm&failure=fail.htm&type=nas_apply" +
                       Parameter("allow_share", UrlEncode(folder)) + "&del=Remove",
                   FileServerCommandPage, RepeatedCommandTries);
}

// The caller supplies the page, since folders are managed from more than one place in the console;
// the redirect is smb.htm in each case. The empty to_name gives creating and deleting the same
// parameters as renaming.
DeviceCommand CreateFolderCommand(const std::string& folder, const char* page) {
    return Command("/nas.cgi?redirect=smb.htm&failure=fail.htm&type=fm_mkdir_apply" +
                       Parameter("folder", UrlEncode(folder)) + "&to_name=",
                   page, RepeatedCommandTries);
}

// The new name travels in folder and the old one in to_name, the reverse of what the parameter
// names suggest. Renaming Photos to Pictures gives "&folder=Pictures&to_name=Photos".
DeviceCommand RenameFolderCommand(const std::string& newName, const std::string& oldName, const char* page) {
    return Command("/nas.cgi?redirect=smb.htm&failure=fail.htm&type=fm_rename_apply" +
                       Parameter("folder", UrlEncode(newName)) + Parameter("to_name", UrlEncode(oldName)),
                   page, RepeatedCommandTries);
}

DeviceCommand DeleteFolderCommand(const std::string& folder, const char* page) {
    return Command("/nas.cgi?redirect=smb.htm&failure=fail.htm&type=fm_rmdir_apply" +
                       Parameter("folder", UrlEncode(folder)) + "&to_name=",
                   page, RepeatedCommandTries);
}

// Both passwords go out as given; comparing them is left to the caller.
DeviceCommand SharePasswordCommand(const std::string& folder, const std::string& password,
                                   const std::string& verification) {
    return Command("/nas.cgi?redirect=smb.htm&failure=fail.htm&type=nas_mod" +
                       Parameter("folder", UrlEncode(folder)) + Parameter("password1", UrlEncode(password)) +
                       Parameter("password2", UrlEncode(verification)),
                   FileServerCommandPage, RepeatedCommandTries);
}

// Keeps the single default try, as do the two scan commands below, whereas the sleep setting may
// be repeated.
DeviceCommand FormatDiskCommand() {
    return Command("/nas.cgi?redirect=sto_ok.htm&failure=fail.htm&type=IDE_init", DiskCommandPage);
}

// The minutes stay text from field to query, so they are escaped like any typed value.
DeviceCommand DiskSleepCommand(const std::string& typedMinutes) {
    return Command("/nas.cgi?redirect=sto.htm&failure=fail.htm&type=ide_set" + Typed("idle", typedMinutes),
                   DiskCommandPage, RepeatedCommandTries);
}

DeviceCommand StartDiskScanCommand() {
    return Command("/nas.cgi?redirect=sto.htm&failure=fail.htm&type=ide_scandisk_start", DiskCommandPage);
}

DeviceCommand ClearScanErrorsCommand() {
    return Command("/nas.cgi?redirect=sto.htm&failure=fail.htm&type=ide_fixdisk_start", DiskCommandPage);
}

// The port is sent when the server is being disabled too, so the caller needs to supply it in both
// cases.
DeviceCommand FtpServerCommand(bool enabled, const std::string& typedPort) {
    return Command("/nas.cgi?redirect=ftp.htm&failure=fail.htm&type=ftps_state_apply" +
                       Parameter("ftps_set", enabled ? "ENABLE" : "DISABLE") + Typed("ftps_port", typedPort),
                   FtpCommandPage);
}

// Access is spelled RO or RW here, while the account commands use R and W. Access and home folder
// are included even when anonymous login is switched off.
DeviceCommand FtpAnonymousCommand(bool enabled, bool readOnly, const std::string& homeFolder) {
    return Command("/nas.cgi?redirect=ftp.htm&failure=fail.htm&type=ftps_anonymous_apply" +
                       Parameter("ftp_anon_stu", enabled ? "ENABLE" : "DISABLE") +
                       Parameter("ftp_a_att", readOnly ? "RO" : "RW") +
                       Parameter("home", UrlEncode(homeFolder)) + "&anony_Apply=Apply",
                   FtpCommandPage, RepeatedCommandTries);
}

// The box's identifiers are digits; escaped anyway, so no value from the box can add a parameter.
DeviceCommand SelectFtpAccountCommand(const std::string& accountValue) {
    // The value for a new account leads to the adding page, any other to the modifying page. The
    // type and the command's own page are the same for both.
    const std::string redirect = accountValue == NewFtpAccountValue ? "ftp_add.htm" : "ftp_mod.htm";
    return Command("/nas.cgi?redirect=" + redirect + "&failure=fail.htm&type=ftps_userid_set" +
                       Typed("ftps_user_id", accountValue),
                   FtpCommandPage, RepeatedCommandTries);
}

// FTP_AC_LIST holds the row's position in this command, but the account's own value in the delete
// command below. The two must not be mixed up: the first row is 0 here, whatever value its account
// has.
DeviceCommand ToggleFtpAccountCommand(size_t row) {
    return Command("/nas.cgi?redirect=ftp.htm&failure=fail.htm&type=ftps_user_enabled" +
                       Parameter("FTP_AC_LIST", std::to_string(row)),
                   FtpCommandPage, RepeatedCommandTries);
}

DeviceCommand DeleteFtpAccountCommand(const std::string& accountValue) {
    return Command("/nas.cgi?redirect=ftp.htm&failure=fail.htm&type=ftps_user_del" +
                       Typed("FTP_AC_LIST", accountValue),
                   FtpCommandPage, RepeatedCommandTries);
}

// A new account starts with read access and no password in the query; both are set later through
// SetFtpAccountCommand.
DeviceCommand AddFtpAccountCommand(const std::string& name) {
    return Command("/nas.cgi?redirect=ftp.htm&failure=fail.htm&type=ftps_user_add" +
                       Parameter("Account", UrlEncode(name)) + "&ftp_att=R",
                   FtpCommandPage, RepeatedCommandTries);
}

// Uses the same type as adding an account, but with the password, the chosen access and a
// different redirect. The password is part of each such command, so changing only the access sends
// it again.
DeviceCommand SetFtpAccountCommand(const std::string& account, const std::string& password, bool readOnly) {
    return Command("/nas.cgi?redirect=ftp_mod.htm&failure=fail.htm&type=ftps_user_add" +
                       Parameter("Account", UrlEncode(account)) +
                       Parameter("Account_passwd", UrlEncode(password)) +
                       Parameter("ftp_att", readOnly ? "R" : "W"),
                   ModifyFtpCommandPage);
}

// Here the parameter is a lower-case account, while the two commands above spell it Account. The
// type and the closing op_add=Add both express the operation, and removal changes both of them.
DeviceCommand AddFtpAccountFolderCommand(const std::string& account, const std::string& folder) {
    return Command("/nas.cgi?redirect=ftp_mod.htm&failure=fail.htm&type=ftps_add_share" +
                       Parameter("account", UrlEncode(account)) +
                       Parameter("account_List", UrlEncode(folder)) + "&op_add=Add",
                   ModifyFtpCommandPage, RepeatedCommandTries);
}

// Takes the same account and folder as the adding command, so a page can undo one with the other
// using unchanged arguments.
DeviceCommand RemoveFtpAccountFolderCommand(const std::string& account, const std::string& folder) {
    return Command("/nas.cgi?redirect=ftp_mod.htm&failure=fail.htm&type=ftps_del_share" +
                       Parameter("account", UrlEncode(account)) +
                       Parameter("account_List", UrlEncode(folder)) + "&op_del=Delete",
                   ModifyFtpCommandPage, RepeatedCommandTries);
}

} // namespace tessel
