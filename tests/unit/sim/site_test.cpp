/*
 * Sends requests to a simulated box and checks the reply together with the state that the next
 * page shows. Get wraps RespondTo with the administrator's credentials and a fixed time, and
 * StatePage fetches the page from which ValueOf picks single values. Two tables carry the bulk:
 * commands with the redirect and page values they should lead to, and Authorization headers with
 * their outcome on several paths. The box is passed by reference and changed by accepted commands,
 * so a test that follows up on a command must keep using the same one. The last test sorts
 * discovery requests from other messages.
 */
#include "sim/box.h"
#include "sim/site.h"

#include "sim_test_support.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace tessel::sim {
namespace {

using test::AdminSecret;
using test::SampleBox;
using test::SampleNow;
using test::ValueOf;

SiteReply Get(BoxState& box, std::string_view path, std::string_view query = "",
              std::optional<std::string_view> authorization = AdminSecret,
              const SiteBehaviour& behaviour = {}) {
    // The time is the same for every request, so the page's clock reads 2024/01/15 10:20:30 until
    // a command sets it.
    return RespondTo(box, {"GET", path, query, authorization}, behaviour, SampleNow());
}

// Asks with the sample password, so after a password change it would return the body of a 401
// instead of the state.
std::string StatePage(BoxState& box) {
    return Get(box, "/utility_use.htm").body;
}

struct CommandCase {
    const char* name;
    const char* path;
    std::string query;
    // A refused command is redirected as well, with the same status; this page tells the two
    // apart.
    const char* location;
    // Refused cases list the old values to prove that nothing was taken over. An empty list leaves
    // just the reply to check.
    std::vector<std::pair<const char*, const char*>> page; // key and value on the next state page
};

void PrintTo(const CommandCase& command, std::ostream* out) {
    *out << command.name;
}

class SimCommand : public testing::TestWithParam<CommandCase> {};

TEST_P(SimCommand, RedirectsAndShowsTheNewStateOnTheNextPage) {
    const CommandCase& command = GetParam();
    BoxState box = SampleBox();
    const SiteReply reply = Get(box, command.path, command.query);
    EXPECT_EQ(reply.status, 302);
    EXPECT_EQ(reply.location, command.location);
    const std::string page = StatePage(box);
    for (const auto& [key, value] : command.page)
        EXPECT_EQ(ValueOf(page, key), value) << key;
}

// The sntp_time value stays empty and the date comes in parts, so the cases go on with an
// ampersand. R_sntp_server chooses where the server name comes from: 1 takes the typed sntp_input,
// 0 the listed Sntp_ip. Parts may come without a leading zero: day1=2 is shown as 02.
const std::string Sntp = "redirect=sys_sntp.htm&failure=fail.htm&type=sntp_apply&sntp_time=";

// Several rows sit right at a rule: a host name of 16 characters, 29 February in 2024 and in 2023,
// zone -13, languages 3 and -1, a pool from 200 down to 100. A command is taken whole or not at
// all: the valid host NEW is not kept when the group a#b fails. The DHCP query that works on
// /dhcps.cgi fails on /nas.cgi. The case names become test names, so they must be unique and free
// of blanks and hyphens.
INSTANTIATE_TEST_SUITE_P(
    Commands, SimCommand,
    testing::Values(
        CommandCase{"HostAndGroup",
                    "/nas.cgi",
                    "redirect=id.htm&failure=fail.htm&type=cifs_config_apply&enable=1&hostname=NAS%2D2"
                    "&group_name=TEAM_1",
                    "/id.htm",
                    {{"host_name", "NAS-2"}, {"group_name", "TEAM_1"}}},
        CommandCase{"HostWithInnerBlankFails",
                    "/nas.cgi",
                    "redirect=id.htm&failure=fail.htm&type=cifs_config_apply&hostname=my+nas&group_name=TEAM",
                    "/fail.htm",
                    {{"host_name", "NAS1"}, {"group_name", "HOME"}}},
        CommandCase{
            "HostOfSixteenCharactersFails",
            "/nas.cgi",
            "redirect=id.htm&failure=fail.htm&type=cifs_config_apply&hostname=ABCDEFGHIJKLMNOP&group_name=T",
            "/fail.htm",
            {{"host_name", "NAS1"}}},
        CommandCase{"BadGroupLeavesTheValidHostUnchanged",
                    "/nas.cgi",
                    "redirect=id.htm&failure=fail.htm&type=cifs_config_apply&hostname=NEW&group_name=a%23b",
                    "/fail.htm",
                    {{"host_name", "NAS1"}, {"group_name", "HOME"}}},
        CommandCase{"TypedTimeServerAndManualClock",
                    "/man.cgi",
                    (Sntp +
                     "&day0=2024&day1=2&day2=29&time0=13&time1=14&time2=15&R_sntp=DISABLE&R_sntp_server=1"
                     "&Sntp_ip=pool.ntp.org&sntp_input=ntp%2Eexample%2Eorg&sntp_timezone=-5"),
                    "/sys_sntp.htm",
                    {{"sntp_time", "2024/02/29 13:14:15"},
                     {"sntp_day1", "02"},
                     {"sntp_auto", ""},
                     {"sntp_timeserver", "1"},
                     {"sntp_server", "ntp.example.org"},
                     {"sntp_zone", "-5"}}},
        CommandCase{"ListedTimeServer",
                    "/man.cgi",
                    (Sntp +
                     "&day0=2024&day1=01&day2=15&time0=10&time1=20&time2=30&R_sntp=ENABLE&R_sntp_server=0"
                     "&Sntp_ip=time.example&sntp_input=&sntp_timezone=12"),
                    "/sys_sntp.htm",
                    {{"sntp_time", "2024/01/15 10:20:30"},
                     {"sntp_auto", "checked"},
                     {"sntp_timeserver", "0"},
                     {"sntp_server", "time.example"},
                     {"sntp_zone", "12"}}},
        CommandCase{"DayThatDoesNotExistFails",
                    "/man.cgi",
                    (Sntp + "&day0=2023&day1=2&day2=29&time0=1&time1=2&time2=3&R_sntp=DISABLE&R_sntp_server=0"
                            "&Sntp_ip=pool.ntp.org&sntp_input=&sntp_timezone=0"),
                    "/fail.htm",
                    {{"sntp_time", "2024/01/15 10:20:30"}, {"sntp_auto", "checked"}}},
        CommandCase{"ZoneOutOfRangeFails",
                    "/man.cgi",
                    (Sntp + "&day0=2024&day1=2&day2=1&time0=1&time1=2&time2=3&R_sntp=DISABLE&R_sntp_server=0"
                            "&Sntp_ip=pool.ntp.org&sntp_input=&sntp_timezone=-13"),
                    "/fail.htm",
                    {{"sntp_zone", "0"}, {"sntp_auto", "checked"}}},
        CommandCase{
            "DhcpServerOn",
            "/dhcps.cgi",
            "redirect=status.htm&failure=fail.htm&type=dhcps_apply&R_dhcps=ENABLE&TF_wins=&TF_ippoolmin=2"
            "&TF_ippoolmax=254&TF_lease_day=1&TF_lease_hr=0&TF_lease_min=0",
            "/status.htm",
            {{"dhcps_option", "checked"}}},
        CommandCase{
            "DhcpServerSwitchInSmallLettersFails",
            "/dhcps.cgi",
            "redirect=status.htm&failure=fail.htm&type=dhcps_apply&R_dhcps=enable&TF_wins=&TF_ippoolmin=2"
            "&TF_ippoolmax=254&TF_lease_day=1&TF_lease_hr=0&TF_lease_min=0",
            "/fail.htm",
            {{"dhcps_option", ""}}},
        CommandCase{
            "DhcpPoolUpsideDownFails",
            "/dhcps.cgi",
            "redirect=status.htm&failure=fail.htm&type=dhcps_apply&R_dhcps=ENABLE&TF_wins=&TF_ippoolmin=200"
            "&TF_ippoolmax=100&TF_lease_day=1&TF_lease_hr=0&TF_lease_min=0",
            "/fail.htm",
            {{"dhcps_option", ""}}},
        CommandCase{"Language",
                    "/nas.cgi",
                    "redirect=status.htm&failure=fail.htm&type=nas_lang_apply&lang=2",
                    "/status.htm",
                    {{"default_lang", "2"}}},
        CommandCase{"LanguageBeyondTheListFails",
                    "/nas.cgi",
                    "redirect=status.htm&failure=fail.htm&type=nas_lang_apply&lang=3",
                    "/fail.htm",
                    {{"default_lang", "0"}}},
        CommandCase{"NoLanguageSelectedFails",
                    "/nas.cgi",
                    "redirect=status.htm&failure=fail.htm&type=nas_lang_apply&lang=-1",
                    "/fail.htm",
                    {{"default_lang", "0"}}},
        CommandCase{
            "StaticAddress",
            "/if.cgi",
            "redirect=if_cfg.htm&failure=fail.htm&type=wan_fixip_apply&ip=10.0.0.9&submask=255.255.0.0"
            "&gateway=10.0.0.254&pdns=10.0.0.254&sdns=",
            "/if_cfg.htm",
            {{"ip_type", "FIXED IP"},
             {"ip", "10.0.0.9"},
             {"ip_addr", "10.0.0.9"},
             {"submask", "255.255.0.0"},
             {"gateway", "10.0.0.254"},
             {"pdns", "10.0.0.254"},
             {"sdns", ""}}},
        CommandCase{
            "StaticAddressIncompleteFails",
            "/if.cgi",
            "redirect=if_cfg.htm&failure=fail.htm&type=wan_fixip_apply&ip=10.0.0&submask=255.255.255.0"
            "&gateway=10.0.0.1&pdns=&sdns=",
            "/fail.htm",
            {{"ip_type", "DHCP CLIENT"}, {"ip", "10.0.0.5"}}},
        CommandCase{"PasswordsThatDifferInCaseFail",
                    "/man.cgi",
                    "redirect=sys_auth.htm&failure=fail.htm&type=auth_apply&TF_password=abc&TF_passwordl=ABC",
                    "/fail.htm",
                    {}},
        CommandCase{
            "CommandSentToTheWrongProgramFails",
            "/nas.cgi",
            "redirect=status.htm&failure=fail.htm&type=dhcps_apply&R_dhcps=ENABLE&TF_wins=&TF_ippoolmin=2"
            "&TF_ippoolmax=254&TF_lease_day=1&TF_lease_hr=0&TF_lease_min=0",
            "/fail.htm",
            {{"dhcps_option", ""}}},
        CommandCase{"UnknownTypeFails",
                    "/nas.cgi",
                    "redirect=status.htm&failure=fail.htm&type=no_such_apply",
                    "/fail.htm",
                    {}}),
    [](const testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

TEST(SimCommands, NewPasswordIsRequiredFromTheNextRequestOn) {
    BoxState box = SampleBox();
    // The two spellings n+w and n%20w both decode to "n w", so the passwords match.
    const SiteReply reply =
        Get(box, "/man.cgi",
            "redirect=sys_auth.htm&failure=fail.htm&type=auth_apply&TF_password=n+w&TF_passwordl=n%20w");
    EXPECT_EQ(reply.location, "/sys_auth.htm");
    // This request was still judged by the old password, the one it replaces.
    EXPECT_EQ(reply.auth.outcome, AuthOutcome::Ok);
    EXPECT_EQ(Get(box, "/utility_use.htm").status, 401);
    EXPECT_EQ(Get(box, "/utility_use.htm", "", "Basic YWRtaW46biB3").status, 200);
}

TEST(SimCommands, EmptyPasswordIsRefused) {
    BoxState box = SampleBox();
    // The two fields agree, so the refusal is for being empty and not for a mismatch.
    EXPECT_EQ(Get(box, "/man.cgi",
                  "redirect=sys_auth.htm&failure=fail.htm&type=auth_apply&TF_password=&TF_passwordl=")
                  .location,
              "/fail.htm");
    EXPECT_EQ(Get(box, "/utility_use.htm").status, 200);
}

TEST(SimCommands, FailingBoxAnswersEveryCommandWithItsFailurePage) {
    BoxState box = SampleBox();
    SiteBehaviour failing;
    failing.failEveryCommand = true;
    // The command itself is valid, so the refusal comes from the switch. The unusual oops.htm
    // shows that the failure page is taken from the request.
    const SiteReply reply = Get(
        box, "/nas.cgi", "redirect=id.htm&failure=oops.htm&type=cifs_config_apply&hostname=NEW&group_name=G",
        AdminSecret, failing);
    EXPECT_EQ(reply.location, "/oops.htm");
    EXPECT_EQ(ValueOf(StatePage(box), "host_name"), "NAS1");
}

TEST(SimCommands, OnlyACommandThatChangesTheAddressMovesTheBox) {
    BoxState box = SampleBox();
    const std::string fixed = "redirect=if_cfg.htm&failure=fail.htm&type=wan_fixip_apply&ip=10.0.0.9"
                              "&submask=255.255.255.0&gateway=10.0.0.1&pdns=10.0.0.1&sdns=10.0.0.2";
    EXPECT_EQ(Get(box, "/if.cgi", fixed).newAddress, "10.0.0.9");
    EXPECT_EQ(Get(box, "/if.cgi", fixed).newAddress, std::nullopt);

    const SiteReply automatic =
        Get(box, "/dhcpc.cgi", "redirect=if_cfg.htm&failure=fail.htm&type=dhcpc_apply&ifname=");
    EXPECT_EQ(automatic.location, "/if_cfg.htm");
    EXPECT_EQ(automatic.newAddress, std::nullopt);
    const std::string page = StatePage(box);
    EXPECT_EQ(ValueOf(page, "ip_type"), "DHCP CLIENT");
    EXPECT_EQ(ValueOf(page, "ip"), "10.0.0.9");
}

struct AuthCase {
    const char* name;
    std::optional<std::string_view> authorization;
    bool withoutHtml;
    // Compared with 401 alone: 200 stands for not refused, as the paths answer an accepted request
    // with different codes.
    int status;
    AuthOutcome outcome;
    // The name read from the header, also when the password is wrong. It is empty when there is no
    // header or none that can be read as Basic credentials.
    const char* user;
};

void PrintTo(const AuthCase& auth, std::ostream* out) {
    *out << auth.name;
}

class SimAuthentication : public testing::TestWithParam<AuthCase> {};

TEST_P(SimAuthentication, GuardsEveryPath) {
    const AuthCase& auth = GetParam();
    SiteBehaviour behaviour;
    behaviour.unauthorizedWithoutHtml = auth.withoutHtml;
    // The missing file is among the paths to show that credentials are judged first: without the
    // right ones it gives 401, not 404.
    for (const char* path : {"/utility_use.htm", "/status.htm", "/nas.cgi", "/missing.txt"}) {
        // Made anew for each path, so that a command accepted in one round can't affect the next.
        BoxState box = SampleBox();
        const SiteReply reply = Get(box, path, "type=nas_lang_apply&lang=1", auth.authorization, behaviour);
        EXPECT_EQ(reply.auth.outcome, auth.outcome) << path;
        EXPECT_EQ(reply.auth.user, auth.user) << path;
        if (auth.status != 401) {
            EXPECT_NE(reply.status, 401) << path;
            continue;
        }
        EXPECT_EQ(reply.status, 401) << path;
        EXPECT_EQ(reply.wwwAuthenticate, "Basic realm=\"Tessel\"");
        EXPECT_EQ(reply.body, auth.withoutHtml ? "" : "<HTML><BODY>401 Unauthorized</BODY></HTML>");
        // StatePage sends the right credentials, so it can look into a box that has just refused
        // the request; lang=1 would show here if the command had run.
        EXPECT_EQ(ValueOf(StatePage(box), "default_lang"), "0") << "a refused command changed the box";
    }
}

// The scheme is matched without regard to case, so basic works, while Bearer with the same
// credentials is refused and yields no user. Text that is not Base64, here with an exclamation
// mark, yields no user either. The empty password is refused because the sample box has one set.
INSTANTIATE_TEST_SUITE_P(
    Credentials, SimAuthentication,
    testing::Values(
        AuthCase{"Right", AdminSecret, false, 200, AuthOutcome::Ok, "admin"},
        AuthCase{"SchemeInSmallLetters", "basic YWRtaW46c2VjcmV0", false, 200, AuthOutcome::Ok, "admin"},
        AuthCase{"None", std::nullopt, false, 401, AuthOutcome::None, ""},
        AuthCase{"WrongPassword", "Basic YWRtaW46d3Jvbmc=", false, 401, AuthOutcome::Wrong, "admin"},
        AuthCase{"WrongPasswordWithoutHtml", "Basic YWRtaW46d3Jvbmc=", true, 401, AuthOutcome::Wrong,
                 "admin"},
        AuthCase{"WrongUser", "Basic cm9vdDpzZWNyZXQ=", false, 401, AuthOutcome::Wrong, "root"},
        AuthCase{"EmptyPasswordOfAFreshBox", "Basic YWRtaW46", false, 401, AuthOutcome::Wrong, "admin"},
        AuthCase{"NotBase64", "Basic YWRt!W46", false, 401, AuthOutcome::Wrong, ""},
        AuthCase{"OtherScheme", "Bearer YWRtaW46c2VjcmV0", false, 401, AuthOutcome::Wrong, ""}),
    [](const testing::TestParamInfo<AuthCase>& info) { return info.param.name; });

TEST(SimSite, FreshBoxWithEmptyPasswordAcceptsTheUserAlone) {
    BoxState box = SampleBox();
    box.password.clear();
    // The same header is refused in the table above; the cleared password makes the difference.
    EXPECT_EQ(Get(box, "/utility_use.htm", "", "Basic YWRtaW46").status, 200);
    // Even with an empty password the header itself is required.
    EXPECT_EQ(Get(box, "/utility_use.htm", "", std::nullopt).status, 401);
}

TEST(SimSite, EveryPageNameAnswersSoThatRedirectsCanBeFollowed) {
    BoxState box = SampleBox();
    // The .htm names and the root are answered, the unknown .cgi and .txt are not, yet even a 404
    // has an HTML body.
    const std::pair<const char*, int> cases[] = {{"/status.htm", 200}, {"/fail.htm", 200},
                                                 {"/", 200},           {"/utility_use.htm", 200},
                                                 {"/other.cgi", 404},  {"/x.txt", 404}};
    for (const auto& [path, status] : cases) {
        const SiteReply reply = Get(box, path);
        EXPECT_EQ(reply.status, status) << path;
        EXPECT_NE(reply.body.find("<HTML>"), std::string::npos) << path;
    }
    // The page exists, so the 405 is down to the method.
    EXPECT_EQ(RespondTo(box, {"DELETE", "/status.htm", "", AdminSecret}, {}, SampleNow()).status, 405);
}

TEST(SimDiscovery, OnlyTheBareRequestIsAnswered) {
    // A reply that names its firmware is told apart from a request, while one with an empty
    // firmware counts as a request below, even with both names filled in.
    std::string withFirmware = EncodeDiscoveryReply({"OTHER", "WORKGROUP", "1.0.0"});
    std::string otherMarker = DiscoveryRequest();
    otherMarker[0] = 2;
    EXPECT_TRUE(IsDiscoveryRequest(DiscoveryRequest()));
    EXPECT_TRUE(IsDiscoveryRequest(EncodeDiscoveryReply({"NAME", "GROUP", ""})));
    EXPECT_FALSE(IsDiscoveryRequest(withFirmware));
    EXPECT_FALSE(IsDiscoveryRequest(otherMarker));
    // One byte too few and one too many are both refused. Adding the character '\0' appends a real
    // zero byte, which adding the string literal "\0" would not.
    EXPECT_FALSE(IsDiscoveryRequest(DiscoveryRequest().substr(1)));
    EXPECT_FALSE(IsDiscoveryRequest(DiscoveryRequest() + '\0'));
}

} // namespace
} // namespace tessel::sim
