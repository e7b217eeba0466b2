// The simulated box as its servers drive it: time passes on its clock as the requests give it,
// its test faults, and what it keeps from the factory.
#include "sim/box.h"

#include "sim_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessel::sim {
namespace {

using test::AdminSecret;
using test::SampleBox;
using test::SampleNow;
using test::ValueOf;

using std::chrono::seconds;

std::string DiskCommand(Box& box, std::string_view type, SimClock::time_point now) {
    const std::string query = "redirect=sto.htm&failure=fail.htm&type=" + std::string(type);
    return box.Respond({"GET", "/nas.cgi", query, AdminSecret}, {}, now).location;
}

struct ScanPage {
    std::string scan;
    std::string fixEnable;
};

// Reads both values from one page fetched at the given time. The time matters: it is the request
// that tells the box how far its scan has come.
ScanPage ScanState(Box& box, SimClock::time_point now) {
    const std::string page = box.Respond({"GET", "/utility_use.htm", "", AdminSecret}, {}, now).body;
    return {ValueOf(page, "disk_scan"), ValueOf(page, "disk_fix_enable")};
}

struct ScanCase {
    const char* name;
    bool findsErrors;
    std::string lastLine;
    const char* fixEnable;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ScanCase; without it a failing case would be shown as raw bytes.
void PrintTo(const ScanCase& scan, std::ostream* out) {
    *out << scan.name;
}

class DiskScan : public testing::TestWithParam<ScanCase> {};

// The scan's time passes on the box's clock as the requests give it; no waiting.
TEST_P(DiskScan, RunsItsTimeThenReportsUntilTheResultIsCleared) {
    const ScanCase& scan = GetParam();
    BoxState state = SampleBox();
    state.disk.scanDuration = seconds(30);
    state.disk.scanFindsErrors = scan.findsErrors;
    Box box(state);
    const SimClock::time_point start = SampleNow();

    ASSERT_EQ(DiskCommand(box, "ide_scandisk_start", start), "/sto.htm");
    const ScanPage running = ScanState(box, start + seconds(29));
    EXPECT_EQ(running.scan, "Scanning TESSEL-HDD-500G, please wait ...");
    EXPECT_EQ(running.fixEnable, "DISABLE");
    // While the scan runs, another ide_scandisk_start is refused, and so are ide_fixdisk_start and
    // IDE_init.
    EXPECT_EQ(DiskCommand(box, "ide_scandisk_start", start + seconds(29)), "/fail.htm");
    EXPECT_EQ(DiskCommand(box, "ide_fixdisk_start", start + seconds(29)), "/fail.htm");
    EXPECT_EQ(DiskCommand(box, "IDE_init", start + seconds(29)), "/fail.htm");

    // The scan is over at exactly its duration: 29 s is still running, 30 s is done.
    const ScanPage done = ScanState(box, start + seconds(30));
    EXPECT_EQ(done.scan.rfind("Scan of TESSEL-HDD-500G finished.\n", 0), 0u) << done.scan;
    // Takes what follows the last line break. With no break at all rfind gives npos, npos + 1
    // wraps to 0 and the whole text is compared.
    EXPECT_EQ(done.scan.substr(done.scan.rfind('\n') + 1), scan.lastLine);
    EXPECT_EQ(done.fixEnable, scan.fixEnable);

    // The fix is taken in both cases, also in the clean one where disk_fix_enable says DISABLE,
    // and it is what clears the result.
    EXPECT_EQ(DiskCommand(box, "ide_fixdisk_start", start + seconds(31)), "/sto.htm");
    const ScanPage cleared = ScanState(box, start + seconds(31));
    EXPECT_EQ(cleared.scan, "");
    EXPECT_EQ(cleared.fixEnable, "DISABLE");
}

INSTANTIATE_TEST_SUITE_P(Results, DiskScan,
                         testing::Values(ScanCase{"Clean", false, "No errors found.", "DISABLE"},
                                         ScanCase{"WithErrors", true, "Free space count was wrong, 4 MB.",
                                                  "ENABLE"}));

// The command faults fail the commands they count, whatever they are, and the same command works
// again after them; a factory reset does not bring them back.
TEST(CommandFaults, FailTheCommandsTheyCountThenTheyWork) {
    const struct {
        const char* name;
        int commandsToFail;
        // The number of the one command to fail, counted from 1; 0 for none. In "both" the first
        // command fails by commandsToFail and still counts, so the second fails as number 2.
        int failingCommand;
        std::vector<std::string> answers;
    } cases[] = {
        {"the first two", 2, 0, {"/fail.htm", "/fail.htm", "/sto.htm", "/sto.htm"}},
        {"the third only", 0, 3, {"/sto.htm", "/sto.htm", "/fail.htm", "/sto.htm"}},
        {"both", 1, 2, {"/fail.htm", "/fail.htm", "/sto.htm", "/sto.htm"}},
    };
    const SimClock::time_point now = SampleNow();
    for (const auto& fault : cases) {
        BoxState state = SampleBox();
        state.commandsToFail = fault.commandsToFail;
        state.failingCommand = fault.failingCommand;
        Box box(state);
        std::vector<std::string> answers;
        for (size_t i = 0; i < fault.answers.size(); ++i)
            answers.push_back(DiskCommand(box, "ide_set&idle=10", now));
        EXPECT_EQ(answers, fault.answers) << fault.name;
    }
    BoxState state = SampleBox();
    state.commandsToFail = 1;
    state.failingCommand = 3;
    Box box(state);
    EXPECT_EQ(DiskCommand(box, "ide_scandisk_start", now), "/fail.htm");
    const std::string reset = "redirect=reboot.htm&failure=fail.htm&type=default_setting";
    EXPECT_EQ(box.Respond({"GET", "/man.cgi", reset, AdminSecret}, {}, now).location, "/reboot.htm");
    // This is the third command sent to the box, after a failed one and the reset, and neither
    // fault strikes it.
    EXPECT_EQ(DiskCommand(box, "ide_fixdisk_start", now), "/sto.htm");
}

// Like DiskCommand, but for /man.cgi and with the whole reply, as its callers check the status
// too. The query is joined straight to the type, so a non-empty one must begin with '&'.
SiteReply Command(Box& box, std::string_view type, std::string_view query, SimClock::time_point now,
                  std::string_view authorization = AdminSecret) {
    const std::string fullQuery =
        "redirect=reboot.htm&failure=fail.htm&type=" + std::string(type) + std::string(query);
    return box.Respond({"GET", "/man.cgi", fullQuery, authorization}, {}, now);
}

TEST(SimMaintenance, RebootAnswersThenSilencesTheBoxForItsDowntime) {
    BoxState state = SampleBox();
    state.rebootDowntime = std::chrono::seconds(20);
    Box box(state);
    const SimClock::time_point now = SampleNow();
    EXPECT_FALSE(box.Silent(now));
    const SiteReply reply = Command(box, "reboot", "", now);
    EXPECT_EQ(reply.status, 302);
    EXPECT_EQ(reply.location, "/reboot.htm");
    // The silence lasts from the moment of the reboot up to, but not including, 20 s later; the
    // reboot command itself has still been answered.
    EXPECT_TRUE(box.Silent(now));
    EXPECT_TRUE(box.Silent(now + std::chrono::seconds(19)));
    EXPECT_FALSE(box.Silent(now + std::chrono::seconds(20)));
}

TEST(SimMaintenance, FactoryDefaultsRestoreTheStartingStatePasswordIncluded) {
    Box box(SampleBox());
    const SimClock::time_point now = SampleNow();
    ASSERT_EQ(Command(box, "auth_apply", "&TF_password=n3w&TF_passwordl=n3w", now).location, "/reboot.htm");
    // The old password is refused now; the new one ("admin:n3w") is taken.
    constexpr std::string_view NewSecret = "Basic YWRtaW46bjN3";
    // This must be refused without effect: had it reset the box, the old password would be back
    // and the next command, sent with the new one, would get 401.
    EXPECT_EQ(Command(box, "default_setting", "", now, AdminSecret).status, 401);
    EXPECT_EQ(Command(box, "default_setting", "", now, NewSecret).location, "/reboot.htm");
    EXPECT_EQ(box.Respond({"GET", "/utility_use.htm", "", AdminSecret}, {}, now).status, 200);
    EXPECT_EQ(box.Respond({"GET", "/utility_use.htm", "", NewSecret}, {}, now).status, 401);
}

} // namespace
} // namespace tessel::sim
