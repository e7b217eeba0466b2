/*
 * Drives the FTP commands of the simulated box through RespondTo. Each case sends its steps in
 * order to one sample box and checks after each step whether the box redirected to the success or
 * the failure page. At the end it reads the state page to see what the steps left behind, so a
 * refused step that changed something after all can show up there. The values are read through
 * ValueOf, as the console would read them.
 */
#include "sim/site.h"

#include "sim_test_support.h"
#include "tests/support/ftp_account_list.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace tessel::sim {
namespace {

using test::AdminSecret;
using test::SampleBox;
using test::SampleNow;
using test::ValueOf;

using ftp_account_list::Account;

// One command and its expected answer. The query is sent as written, so special characters must
// already be encoded: %2B stands for a plus sign, and a bare plus for a space.
struct Step {
    std::string query; // from the command type on
    bool accepted;
};

// Steps build on each other: an account created by one is there for the next. The page is compared
// once, after the last step, and lists just the keys that matter to the case.
struct FtpCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::pair<const char*, std::string>> page; // key and value afterwards
};

// Gives GoogleTest the case's name to print instead of raw bytes; it must stay in the namespace of
// FtpCase to be found.
void PrintTo(const FtpCase& ftp, std::ostream* out) {
    *out << ftp.name;
}

class FtpCommands : public testing::TestWithParam<FtpCase> {};

TEST_P(FtpCommands, AcceptOrRefuseEachStepAndShowTheResult) {
    // A fresh box for each case, handed to RespondTo at each step, which keeps accounts, selection
    // and settings in it.
    BoxState box = SampleBox();
    for (const auto& [query, accepted] : GetParam().steps) {
        // The query names both pages itself, so the redirect alone tells the outcome: ftp.htm for
        // taken, fail.htm for refused.
        const SiteReply reply = RespondTo(
            box, {"GET", "/nas.cgi", "redirect=ftp.htm&failure=fail.htm&type=" + query, AdminSecret}, {},
            SampleNow());
        EXPECT_EQ(reply.location, accepted ? "/ftp.htm" : "/fail.htm") << query;
    }
    const std::string page =
        RespondTo(box, {"GET", "/utility_use.htm", "", AdminSecret}, {}, SampleNow()).body;
    for (const auto& [key, value] : GetParam().page)
        EXPECT_EQ(ValueOf(page, key), value) << key;
}

// Selects the blank entry for a new account. Without it ftps_user_add is refused while nothing is
// selected; with an existing account selected, it changes that account and refuses another name.
const Step NewEntry{"ftps_userid_set&ftps_user_id=255", true};
// Has to follow NewEntry. Accounts are numbered from 1 in the order of creation here, and the new
// one becomes the selected one.
const Step CreateBob{"ftps_user_add&Account=bob&ftp_att=R", true};
const Step CreateAmy{"ftps_user_add&Account=amy&ftp_att=R", true};

// Limits are tried on both sides: ports 1025 and 65500 pass, 1024 and 65501 do not; a name of 12
// characters passes, one of 13 does not. In the toggle case FTP_AC_LIST means a row counted from 0
// for ftps_user_enabled, but the account's own number for ftps_user_del. With bob as 1 and amy as
// 2, toggling 1 disables amy, toggling 2 finds no row, deleting 1 removes bob, and toggling 0
// enables amy again.
INSTANTIATE_TEST_SUITE_P(
    Ftp, FtpCommands,
    testing::Values(
        FtpCase{"ServerSwitchAndPortAsTyped",
                {{"ftps_state_apply&ftps_set=DISABLE&ftps_port=0021", true}},
                {{"ftps_status", "DISABLE"}, {"ftps_port", "21"}}},
        FtpCase{"PortsOutsideTheRangeAreRefused",
                {{"ftps_state_apply&ftps_set=ENABLE&ftps_port=1024", false},
                 {"ftps_state_apply&ftps_set=ENABLE&ftps_port=65501", false},
                 {"ftps_state_apply&ftps_set=ENABLE&ftps_port=20", false},
                 {"ftps_state_apply&ftps_set=ENABLE&ftps_port=%2B1025", false},
                 {"ftps_state_apply&ftps_set=ENABLE&ftps_port=", false},
                 {"ftps_state_apply&ftps_set=enable&ftps_port=1025", false},
                 {"ftps_state_apply&ftps_set=DISABLE&ftps_port=65500", true},
                 {"ftps_state_apply&ftps_set=ENABLE&ftps_port=1025", true}},
                {{"ftps_status", "ENABLE"}, {"ftps_port", "1025"}}},
        FtpCase{
            "AnonymousAccessWithAHomeFolder",
            {{"ftps_anonymous_apply&ftp_anon_stu=ENABLE&ftp_a_att=RW&home=nothing&anony_Apply=Apply", false},
             {"ftps_anonymous_apply&ftp_anon_stu=ENABLE&ftp_a_att=RW&home=..&anony_Apply=Apply", false},
             {"ftps_anonymous_apply&ftp_anon_stu=ENABLE&ftp_a_att=R&home=music&anony_Apply=Apply", false},
             {"ftps_anonymous_apply&ftp_anon_stu=ENABLE&ftp_a_att=RW&home=music&anony_Apply=Apply", true}},
            {{"ftp_anon_stu", "checked"}, {"ftp_a_att", ""}, {"ftps_home_def", "music"}}},
        FtpCase{"AnonymousAccessWithoutAHomeFolder",
                {{"ftps_anonymous_apply&ftp_anon_stu=DISABLE&ftp_a_att=RO&home=&anony_Apply=Apply", true}},
                {{"ftp_anon_stu", ""}, {"ftp_a_att", "checked"}, {"ftps_home_def", ""}}},
        FtpCase{"CreateAnAccountOnTheNewEntry",
                {NewEntry, CreateBob},
                {{"ftp_ac_list", Account("1", "bob", "", "Read only", "Enable")},
                 {"ftps_account", "bob"},
                 {"ftps_account_passwd", ""},
                 {"ftps_att", "checked"}}},
        FtpCase{"AccountNamesFollowTheBoxsRuleAndAreUnique",
                {{"ftps_user_add&Account=bob&ftp_att=R", false},
                 NewEntry,
                 {"ftps_user_add&Account=bo.b&ftp_att=R", false},
                 {"ftps_user_add&Account=ABCDEFGHIJKLM&ftp_att=R", false},
                 {"ftps_user_add&Account=&ftp_att=R", false},
                 {"ftps_user_add&Account=bob&ftp_att=X", false},
                 {"ftps_user_add&Account=bob&Account_passwd=x&ftp_att=R", false},
                 {"ftps_user_add&Account=A-_%3D56789012&ftp_att=R", true},
                 NewEntry,
                 {"ftps_user_add&Account=A-_%3D56789012&ftp_att=R", false}},
                {{"ftp_ac_list", Account("1", "A-_=56789012", "", "Read only", "Enable")}}},
        FtpCase{"ChangeTheSelectedAccountsPasswordAndAccess",
                {NewEntry,
                 CreateBob,
                 {"ftps_userid_set&ftps_user_id=7", false},
                 {"ftps_userid_set&ftps_user_id=%2B1", false},
                 {"ftps_userid_set&ftps_user_id=1", true},
                 {"ftps_user_add&Account=amy&Account_passwd=s3cret&ftp_att=W", false},
                 {"ftps_user_add&Account=bob&Account_passwd=1234567890123&ftp_att=W", false},
                 {"ftps_user_add&Account=bob&Account_passwd=a%22b&ftp_att=W", false},
                 {"ftps_user_add&Account=bob&Account_passwd=a%26nbsp%3Bb&ftp_att=W", false},
                 {"ftps_user_add&Account=bob&Account_passwd=s3cret+x&ftp_att=W", true}},
                {{"ftp_ac_list", Account("1", "bob", "s3cret x", "Read/Write", "Enable")},
                 {"ftps_account", "bob"},
                 {"ftps_account_passwd", "s3cret x"},
                 {"ftps_att", ""}}},
        FtpCase{"ToggleByRowAndDeleteByValue",
                {NewEntry,
                 CreateBob,
                 NewEntry,
                 CreateAmy,
                 {"ftps_user_enabled&FTP_AC_LIST=1", true},
                 {"ftps_user_enabled&FTP_AC_LIST=2", false},
                 {"ftps_user_del&FTP_AC_LIST=1", true},
                 {"ftps_user_del&FTP_AC_LIST=1", false},
                 // amy is now the only row, still with her value 2.
                 {"ftps_user_enabled&FTP_AC_LIST=0", true}},
                {{"ftp_ac_list", Account("2", "amy", "", "Read only", "Enable")}, {"ftps_account", "amy"}}},
        FtpCase{"DeletingTheSelectedAccountEndsTheSelection",
                {NewEntry, CreateBob, {"ftps_user_del&FTP_AC_LIST=1", true}},
                {{"ftp_ac_list", ""}, {"ftps_account", ""}, {"ftps_att", ""}}},
        FtpCase{"AnAccountsFolders",
                {NewEntry,
                 CreateBob,
                 {"ftps_add_share&account=bob&account_List=music&op_add=Add", true},
                 {"ftps_add_share&account=bob&account_List=PUBLIC&op_add=Add", true},
                 {"ftps_add_share&account=bob&account_List=music&op_add=Add", false},
                 {"ftps_add_share&account=bob&account_List=nothing&op_add=Add", false},
                 {"ftps_add_share&account=amy&account_List=music&op_add=Add", false},
                 {"ftps_add_share&account=bob&account_List=music", false},
                 {"ftps_del_share&account=bob&account_List=music&op_del=Delete", true},
                 {"ftps_del_share&account=bob&account_List=music&op_del=Delete", false}},
                {{"ftps_share_list", "<option value=\"PUBLIC\">PUBLIC </option>"}}}));

} // namespace
} // namespace tessel::sim
