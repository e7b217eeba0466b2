#include "core/console/command_builders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace tessel {
namespace {

// The initialiser is positional: six date and time texts, two flags, the listed server, the typed
// server and the zone entry. Reordering fields of equal type in DateTimeSettings would shift
// values without an error. Entry 20 becomes zone 20 - 12 = 8, and both flags set give
// R_sntp=ENABLE and R_sntp_server=0.
DateTimeSettings ListedServerAtUtcPlus8() {
    return {"2024", "05", "06", "07", "08", "09", true, true, "pool.ntp.org", "", 20};
}

// Both flags are off, which gives R_sntp=DISABLE and R_sntp_server=1; the listed server still goes
// out as Sntp_ip beside the typed one in sntp_input. The six date and time texts all differ, so
// two swapped fields show up in the expected query.
DateTimeSettings TypedServer(std::string typed, int zoneEntry) {
    return {"1999",           "12",     "31", "23", "59", "58", false, false, "time.google.com",
            std::move(typed), zoneEntry};
}

// The zone parameter goes last: the selected entry's zone, else the box's zone as it came.
TEST(CommandBuilders, TheDateAndTimeKeepTheBoxsZoneWhenNoEntryIsSelected) {
    const struct {
        const char* name;
        // Index into the zone list, sent as the index minus 12: 0 gives -12 and 24 gives 12. With
        // -1 nothing is selected and boxZone decides.
        int zoneEntry;
        // Text and not a number, because the box's own spelling has to survive: ' +13' goes out as
        // %20%2B13, escaped but not normalised.
        std::string boxZone;
        // Holds the parameter name as well, so that the check on the ending tells 13 from -13 and
        // proves that nothing follows the zone.
        std::string sent;
    } cases[] = {
        {"a selected entry wins over the box's zone", 0, "13", "&sntp_timezone=-12"},
        {"the last entry", 24, "2147483647", "&sntp_timezone=12"},
        {"a zone past the list", -1, "13", "&sntp_timezone=13"},
        {"a zone before the list", -1, "-13", "&sntp_timezone=-13"},
        {"the largest int", -1, "2147483647", "&sntp_timezone=2147483647"},
        {"the smallest int", -1, "-2147483648", "&sntp_timezone=-2147483648"},
        {"blanks and a sign as the box wrote them", -1, " +13", "&sntp_timezone=%20%2B13"},
    };
    for (const auto& [name, zoneEntry, boxZone, sent] : cases) {
        DateTimeSettings settings = TypedServer("ntp.example.net", zoneEntry);
        settings.boxZone = boxZone;
        EXPECT_TRUE(DateTimeCommand(settings).pathAndQuery.ends_with(sent)) << name;
    }
}

// The part of a DeviceCommand that the two tables compare. The password and the address change a
// command may carry have a test of their own.
struct ExpectedCommand {
    std::string pathAndQuery;
    // Compared on its own because it need not be the redirect in the query: formatting redirects
    // to sto_ok.htm but has sto.htm as its page.
    std::string page;
    int tries;
};

TEST(CommandBuilders, BuildTheBoxesCommands) {
    const struct {
        const char* name;
        // Two escapings are in use, and a builder must keep to its own. In the rows for host,
        // group and static address a blank becomes %20 and hyphen, underscore and dot stay; in the
        // administrator password a blank becomes + and a dot %2E.
        DeviceCommand command;
        // A missing selection is still sent: language -1 goes out as lang=-1, and zone entry -1
        // with boxZone left unset gives -1 - 12 = -13.
        ExpectedCommand expected;
    } cases[] = {
        {"host and group",
         IdentityCommand("NAS-1", "WORK_GROUP"),
         {"/nas.cgi?redirect=id.htm&failure=fail.htm&type=cifs_config_apply&enable=1&hostname=NAS-1"
          "&group_name=WORK_GROUP",
          "id.htm", 1}},
        {"host and group that would add parameters",
         IdentityCommand("a&enable=0", "b#c d"),
         {"/nas.cgi?redirect=id.htm&failure=fail.htm&type=cifs_config_apply&enable=1"
          "&hostname=a%26enable%3D0&group_name=b%23c%20d",
          "id.htm", 1}},
        {"administrator password",
         AdminPasswordCommand("new pass.1", "new pass.1"),
         {"/man.cgi?redirect=sys_auth.htm&failure=fail.htm&type=auth_apply&TF_password=new+pass%2E1"
          "&TF_passwordl=new+pass%2E1",
          "sys_auth.htm", 1}},
        {"date and time from the list",
         DateTimeCommand(ListedServerAtUtcPlus8()),
         {"/man.cgi?redirect=sys_sntp.htm&failure=fail.htm&type=sntp_apply&sntp_time=&day0=2024&day1=05"
          "&day2=06&time0=07&time1=08&time2=09&R_sntp=ENABLE&R_sntp_server=0&Sntp_ip=pool.ntp.org"
          "&sntp_input=&sntp_timezone=8",
          "sys_sntp.htm", 1}},
        {"date and time, typed server, first zone",
         DateTimeCommand(TypedServer("ntp.example.net", 0)),
         {"/man.cgi?redirect=sys_sntp.htm&failure=fail.htm&type=sntp_apply&sntp_time=&day0=1999&day1=12"
          "&day2=31&time0=23&time1=59&time2=58&R_sntp=DISABLE&R_sntp_server=1&Sntp_ip=time.google.com"
          "&sntp_input=ntp.example.net&sntp_timezone=-12",
          "sys_sntp.htm", 1}},
        {"date and time, typed server with blanks around it",
         DateTimeCommand(TypedServer(" \tntp.example.net  ", 0)),
         {"/man.cgi?redirect=sys_sntp.htm&failure=fail.htm&type=sntp_apply&sntp_time=&day0=1999&day1=12"
          "&day2=31&time0=23&time1=59&time2=58&R_sntp=DISABLE&R_sntp_server=1&Sntp_ip=time.google.com"
          "&sntp_input=ntp.example.net&sntp_timezone=-12",
          "sys_sntp.htm", 1}},
        {"date and time, no zone selected, server with a query inside",
         DateTimeCommand(TypedServer("x&sntp_timezone=1", -1)),
         {"/man.cgi?redirect=sys_sntp.htm&failure=fail.htm&type=sntp_apply&sntp_time=&day0=1999&day1=12"
          "&day2=31&time0=23&time1=59&time2=58&R_sntp=DISABLE&R_sntp_server=1&Sntp_ip=time.google.com"
          "&sntp_input=x%26sntp_timezone%3D1&sntp_timezone=-13",
          "sys_sntp.htm", 1}},
        {"DHCP server on",
         DhcpServerCommand(true),
         {"/dhcps.cgi?redirect=status.htm&failure=fail.htm&type=dhcps_apply&R_dhcps=ENABLE&TF_wins="
          "&TF_ippoolmin=2&TF_ippoolmax=254&TF_lease_day=1&TF_lease_hr=0&TF_lease_min=0",
          "status.htm", 15}},
        {"DHCP server off",
         DhcpServerCommand(false),
         {"/dhcps.cgi?redirect=status.htm&failure=fail.htm&type=dhcps_apply&R_dhcps=DISABLE&TF_wins="
          "&TF_ippoolmin=2&TF_ippoolmax=254&TF_lease_day=1&TF_lease_hr=0&TF_lease_min=0",
          "status.htm", 15}},
        {"language",
         LanguageCommand(2),
         {"/nas.cgi?redirect=status.htm&failure=fail.htm&type=nas_lang_apply&lang=2", "status.htm", 15}},
        {"no language selected",
         LanguageCommand(-1),
         {"/nas.cgi?redirect=status.htm&failure=fail.htm&type=nas_lang_apply&lang=-1", "status.htm", 15}},
        {"automatic address",
         AutomaticAddressCommand(),
         {"/dhcpc.cgi?redirect=if_cfg.htm&failure=fail.htm&type=dhcpc_apply&ifname=", "if_cgi.htm", 15}},
        {"static address",
         StaticAddressCommand({"192.168.77.50", "255.255.255.0", "192.168.77.1", "8.8.8.8", ""}),
         {"/if.cgi?redirect=if_cfg.htm&failure=fail.htm&type=wan_fixip_apply&ip=192.168.77.50"
          "&submask=255.255.255.0&gateway=192.168.77.1&pdns=8.8.8.8&sdns=",
          "if_cgi.htm", 15}},
        {"static address with a second address typed in",
         StaticAddressCommand({"10.0.0.9&ip=10.0.0.8", "255.0.0.0", "10.0.0.1", "", "1.1.1.1 "}),
         {"/if.cgi?redirect=if_cfg.htm&failure=fail.htm&type=wan_fixip_apply&ip=10.0.0.9%26ip%3D10.0.0.8"
          "&submask=255.0.0.0&gateway=10.0.0.1&pdns=&sdns=1.1.1.1%20",
          "if_cgi.htm", 15}},
    };
    for (const auto& [name, command, expected] : cases) {
        EXPECT_EQ(command.pathAndQuery, expected.pathAndQuery) << name;
        EXPECT_EQ(command.page, expected.page) << name;
        EXPECT_EQ(command.tries, expected.tries) << name;
    }
}

// Folder names go out byte by byte in the same escaping as the passwords: the two bytes of the
// accented letter become %C3%A9, the blank + and the underscore %5F. Port and sleep time are
// passed as typed, so 0021 and 05 keep their leading zeros.
TEST(CommandBuilders, BuildTheFolderDiskAndFtpCommands) {
    // Argument order matters where the types agree: RenameFolderCommand takes the new name first
    // and sends it as folder, with the old one as to_name. Create and delete use the same two
    // parameters and leave to_name empty.
    const struct {
        const char* name;
        // Toggling and deleting an FTP account both fill FTP_AC_LIST, but with different things:
        // the toggle sends the row's position counted from 0, so the third row is 2, while the
        // delete sends the account's value. Mixing them up could hit another account.
        DeviceCommand command;
        // Page and redirect can depend on an argument. Creating a folder for the Modify FTP page
        // keeps redirect=smb.htm but has ftp_mod.htm as its page; selecting NewFtpAccountValue
        // redirects to ftp_add.htm, an existing account's value to ftp_mod.htm.
        ExpectedCommand expected;
    } cases[] = {
        {"share a folder named by the box's own bytes",
         ShareFolderCommand("Caf\xC3\xA9 1"),
         {"/nas.cgi?redirect=smb.htm&failure=fail.htm&type=nas_apply&share_list=Caf%C3%A9+1&add=New",
          "smb.htm", 15}},
        {"stop sharing a folder whose name would add a parameter",
         UnshareFolderCommand("a&del=x"),
         {"/nas.cgi?redirect=smb.htm&failure=fail.htm&type=nas_apply&allow_share=a%26del%3Dx&del=Remove",
          "smb.htm", 15}},
        {"create from the Modify FTP page",
         CreateFolderCommand("new_1", ModifyFtpCommandPage),
         {"/nas.cgi?redirect=smb.htm&failure=fail.htm&type=fm_mkdir_apply&folder=new%5F1&to_name=",
          "ftp_mod.htm", 15}},
        {"rename: the new name first",
         RenameFolderCommand("songs", "music", FileServerCommandPage),
         {"/nas.cgi?redirect=smb.htm&failure=fail.htm&type=fm_rename_apply&folder=songs&to_name=music",
          "smb.htm", 15}},
        {"delete",
         DeleteFolderCommand("old", FileServerCommandPage),
         {"/nas.cgi?redirect=smb.htm&failure=fail.htm&type=fm_rmdir_apply&folder=old&to_name=", "smb.htm",
          15}},
        {"share password",
         SharePasswordCommand("music", "p w!", "p w!"),
         {"/nas.cgi?redirect=smb.htm&failure=fail.htm&type=nas_mod&folder=music&password1=p+w%21&password2=p+"
          "w%21",
          "smb.htm", 15}},
        {"format",
         FormatDiskCommand(),
         {"/nas.cgi?redirect=sto_ok.htm&failure=fail.htm&type=IDE_init", "sto.htm", 1}},
        {"sleep time as typed",
         DiskSleepCommand("05"),
         {"/nas.cgi?redirect=sto.htm&failure=fail.htm&type=ide_set&idle=05", "sto.htm", 15}},
        {"scan",
         StartDiskScanCommand(),
         {"/nas.cgi?redirect=sto.htm&failure=fail.htm&type=ide_scandisk_start", "sto.htm", 1}},
        {"clear the scan's messages",
         ClearScanErrorsCommand(),
         {"/nas.cgi?redirect=sto.htm&failure=fail.htm&type=ide_fixdisk_start", "sto.htm", 1}},
        {"FTP server with the port as typed",
         FtpServerCommand(true, "0021"),
         {"/nas.cgi?redirect=ftp.htm&failure=fail.htm&type=ftps_state_apply&ftps_set=ENABLE&ftps_port=0021",
          "ftp.htm", 1}},
        {"anonymous access without a home folder",
         FtpAnonymousCommand(false, false, ""),
         {"/nas.cgi?redirect=ftp.htm&failure=fail.htm&type=ftps_anonymous_apply&ftp_anon_stu=DISABLE&ftp_a_"
          "att=RW"
          "&home=&anony_Apply=Apply",
          "ftp.htm", 15}},
        {"anonymous read-only access with a home folder",
         FtpAnonymousCommand(true, true, "PUBLIC"),
         {"/nas.cgi?redirect=ftp.htm&failure=fail.htm&type=ftps_anonymous_apply&ftp_anon_stu=ENABLE&ftp_a_"
          "att=RO"
          "&home=PUBLIC&anony_Apply=Apply",
          "ftp.htm", 15}},
        {"select a new account",
         SelectFtpAccountCommand(NewFtpAccountValue),
         {"/nas.cgi?redirect=ftp_add.htm&failure=fail.htm&type=ftps_userid_set&ftps_user_id=255", "ftp.htm",
          15}},
        {"select an account by a value that would add a parameter",
         SelectFtpAccountCommand("3&x=1"),
         {"/nas.cgi?redirect=ftp_mod.htm&failure=fail.htm&type=ftps_userid_set&ftps_user_id=3%26x%3D1",
          "ftp.htm", 15}},
        {"toggle the third row",
         ToggleFtpAccountCommand(2),
         {"/nas.cgi?redirect=ftp.htm&failure=fail.htm&type=ftps_user_enabled&FTP_AC_LIST=2", "ftp.htm", 15}},
        {"delete an account by its value",
         DeleteFtpAccountCommand("7"),
         {"/nas.cgi?redirect=ftp.htm&failure=fail.htm&type=ftps_user_del&FTP_AC_LIST=7", "ftp.htm", 15}},
        {"new account",
         AddFtpAccountCommand("anna"),
         {"/nas.cgi?redirect=ftp.htm&failure=fail.htm&type=ftps_user_add&Account=anna&ftp_att=R", "ftp.htm",
          15}},
        {"account password and write access",
         SetFtpAccountCommand("anna", "s3cret&", false),
         {"/nas.cgi?redirect=ftp_mod.htm&failure=fail.htm&type=ftps_user_add&Account=anna"
          "&Account_passwd=s3cret%26&ftp_att=W",
          "ftp_mod.htm", 1}},
        {"folder for an account",
         AddFtpAccountFolderCommand("anna", "music"),
         {"/nas.cgi?redirect=ftp_mod.htm&failure=fail.htm&type=ftps_add_share&account=anna&account_List=music"
          "&op_add=Add",
          "ftp_mod.htm", 15}},
        {"folder taken from an account",
         RemoveFtpAccountFolderCommand("anna", "music"),
         {"/nas.cgi?redirect=ftp_mod.htm&failure=fail.htm&type=ftps_del_share&account=anna&account_List=music"
          "&op_del=Delete",
          "ftp_mod.htm", 15}},
    };
    for (const auto& [name, command, expected] : cases) {
        EXPECT_EQ(command.pathAndQuery, expected.pathAndQuery) << name;
        EXPECT_EQ(command.page, expected.page) << name;
        EXPECT_EQ(command.tries, expected.tries) << name;
    }
}

// The sender acts on what the command carries, never on what a window shows after the send.
TEST(CommandBuilders, CommandsCarryWhatTheyChangeBeyondTheirPage) {
    EXPECT_EQ(AdminPasswordCommand("n3w", "n3w").newAdminPassword, "n3w");
    // The first member is true for an automatic address, which leaves the address text empty. The
    // extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(AutomaticAddressCommand().addressChange, (AddressChange{true, ""}));
    EXPECT_EQ(StaticAddressCommand({"192.168.77.50", "255.255.255.0", "", "", ""}).addressChange,
              (AddressChange{false, "192.168.77.50"}));
    // No value is not the same as an empty one: a command that changes neither password nor
    // address leaves both fields unset, which stays distinct from a change with an empty address.
    EXPECT_EQ(IdentityCommand("a", "b").newAdminPassword, std::nullopt);
    EXPECT_EQ(IdentityCommand("a", "b").addressChange, std::nullopt);
}

TEST(CommandBuilders, UrlNamesTheBoxBeingWorkedOn) {
    EXPECT_EQ(CommandUrl({"192.168.77.21"}, LanguageCommand(0)),
              "http://192.168.77.21/nas.cgi?redirect=status.htm&failure=fail.htm&type=nas_lang_apply&lang=0");
}

// The body as text, a file part's bytes shown as <its path>.
std::string BodyText(const THttpDataStream& body) {
    std::string text;
    for (const THttpDataStream::Piece& piece : body.Pieces())
        text += piece.path.empty() ? piece.bytes : "<" + piece.path + ">";
    return text;
}

std::string Field(const std::string& boundary, const std::string& name, const std::string& value) {
    return boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
}

// The Maintenance page and `tessel firmware` send this one body: three fields, the image's part
// and the closing, which only an image that is in gets.
TEST(CommandBuilders, TheFirmwareUploadBody) {
    const std::filesystem::path image =
        std::filesystem::temp_directory_path() /
        ("tessel-firmware-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::ofstream(image, std::ios::binary) << "IMAGE";
    const std::string missing = image.string() + ".missing";
    const struct {
        const char* name;
        std::string path;
        THttpDataStream::FileOutcome outcome;
        bool imageIn;
    } cases[] = {
        {"an image", image.string(), THttpDataStream::FileOutcome::Appended, true},
        {"no such file", missing, THttpDataStream::FileOutcome::CannotOpen, false},
        {"a quote in the path", image.string() + "\"", THttpDataStream::FileOutcome::NameUnfit, false},
    };
    for (const auto& [name, path, outcome, imageIn] : cases) {
        THttpDataStream body;
        EXPECT_EQ(FirmwareUploadBody(body, path), outcome) << name;
        // The boundary as the box reads it, from the type the body is sent with.
        const std::string boundary =
            body.GetContentType().substr(sizeof("multipart/form-data; boundary=") - 1);
        std::string expected = Field(boundary, "redirect", "man_firm.htm") +
                               Field(boundary, "failure", "fail.htm") +
                               Field(boundary, "type", "file_upload");
        if (imageIn)
            expected.append(boundary)
                .append("\r\nContent-Disposition: form-data; name=\"filename\"; filename=\"")
                .append(path)
                .append("\"\r\nContent-Type: application/octet-stream\r\n\r\n<")
                .append(path)
                .append(">\r\n--\r\n")
                .append(boundary)
                .append("\r\n");
        EXPECT_EQ(BodyText(body), expected) << name;
    }
    std::filesystem::remove(image);
}

TEST(CommandBuilders, TheFirmwareUploadGoesToTheBoxAsFromTheMaintenancePage) {
    const DeviceCredentials box{{"192.168.77.21"}, "admin", "pw"};
    const UploadRequest request = FirmwareUploadRequest(box);
    EXPECT_EQ(request.box.endpoint, box.endpoint);
    EXPECT_EQ(request.box.user, "admin");
    EXPECT_EQ(request.box.password, "pw");
    EXPECT_EQ(request.path, "/man.cgi");
    EXPECT_EQ(request.referer, "http://192.168.77.21/maintain.htm");
}

TEST(CommandBuilders, TheFirmwareIsRefusedOnlyByARedirectToTheFailurePage) {
    using Outcome = UploadResult::Outcome;
    EXPECT_TRUE(FirmwareRefused({Outcome::Redirected, 302, "http://box/fail.htm"}));
    EXPECT_TRUE(FirmwareRefused({Outcome::Redirected, 302, "/fail.htm"}));
    EXPECT_FALSE(FirmwareRefused({Outcome::Redirected, 302, "http://box/man_firm.htm"}));
    EXPECT_FALSE(FirmwareRefused({Outcome::OtherStatus, 500, "http://box/fail.htm"}));
}

} // namespace
} // namespace tessel
