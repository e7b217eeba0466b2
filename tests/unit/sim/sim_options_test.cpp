/*
 * Feeds argument lists to ParseSimOptions and checks the two ways it can end: with options filled
 * in, or with no options and a message that names the mistake. The defaults are checked first,
 * then a long command line that moves options away from them, then the size of the state padding
 * and a table of mistakes. The messages are compared in full, so changing their wording means
 * changing these tests as well.
 */
#include "sim/sim_options.h"

#include <gtest/gtest.h>

namespace tessel::sim {
namespace {

TEST(SimOptions, DefaultsDescribeOneFactoryFreshBoxOnLoopback) {
    const ParsedOptions parsed = ParseSimOptions({});
    // Stops here when there are no options, as the next line dereferences them.
    ASSERT_TRUE(parsed.options);
    const SimOptions& options = *parsed.options;
    EXPECT_EQ(options.addresses, std::vector<std::string>{"127.0.0.1"});
    EXPECT_EQ(options.diskName, "TESSEL");
    EXPECT_EQ(options.groupName, "WORKGROUP");
    EXPECT_EQ(options.firmware, "1.0.0");
    EXPECT_EQ(options.user, "admin");
    EXPECT_EQ(options.shares, std::vector<std::string>{"PUBLIC"});
    EXPECT_EQ(options.folders, std::vector<std::string>{"PUBLIC"});
    // Several flags share one check, so a failure does not say which of them was wrong.
    EXPECT_TRUE(options.web && options.discovery && options.stateHtmlMarker);
    EXPECT_FALSE(options.silent || options.keepAlive || options.noAnswer || options.failCommands);
}

TEST(SimOptions, EveryOptionIsTaken) {
    // Flags without a value stand between options with one: a flag that wrongly took a value would
    // swallow the option after it. --address comes twice, since it adds an address each time.
    const ParsedOptions parsed = ParseSimOptions({"--address",
                                                  "10.0.0.5",
                                                  "--address",
                                                  "10.0.0.6",
                                                  "--disk-name",
                                                  "NAS",
                                                  "--group-name",
                                                  "G",
                                                  "--firmware",
                                                  "2.0",
                                                  "--silent",
                                                  "--no-discovery",
                                                  "--no-web",
                                                  "--user",
                                                  "root",
                                                  "--shares",
                                                  "PUBLIC,Fotos M\xC3\xBCller,",
                                                  "--folders",
                                                  "a,,b",
                                                  "--request-log",
                                                  "/tmp/log",
                                                  "--auth-no-html",
                                                  "--keep-alive",
                                                  "--no-answer",
                                                  "--drip",
                                                  "--endless",
                                                  "--slow-ms",
                                                  "250",
                                                  "--no-html-marker",
                                                  "--fail-commands",
                                                  "--fail-first",
                                                  "4",
                                                  "--fail-command",
                                                  "7",
                                                  "--disk-dir",
                                                  "/srv/boxes",
                                                  "--scan-seconds",
                                                  "0",
                                                  "--scan-errors",
                                                  "--on-share-change",
                                                  "/bin/serve",
                                                  "--on-address-change",
                                                  "/bin/move",
                                                  "--ready-file",
                                                  "/tmp/ready"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    const SimOptions& options = *parsed.options;
    EXPECT_EQ(options.addresses, (std::vector<std::string>{"10.0.0.5", "10.0.0.6"}));
    EXPECT_EQ(options.diskName + options.groupName + options.firmware + options.user, "NASG2.0root");
    // Empty parts of a list are dropped: the trailing comma after the last share adds no nameless
    // share, and "a,,b" gives just the folders a and b.
    EXPECT_EQ(options.shares, (std::vector<std::string>{"PUBLIC", "Fotos M\xC3\xBCller"}));
    // The shares are folders too, after those given.
    EXPECT_EQ(options.folders, (std::vector<std::string>{"a", "b", "PUBLIC", "Fotos M\xC3\xBCller"}));
    EXPECT_EQ(options.failFirst, 4);
    EXPECT_EQ(options.failCommand, 7);
    EXPECT_EQ(options.diskDir, "/srv/boxes");
    // Zero is a valid time for the scan, not the sign of a missing value.
    EXPECT_EQ(options.scanSeconds, 0);
    EXPECT_TRUE(options.scanErrors);
    EXPECT_EQ(options.shareChangeProgram, "/bin/serve");
    EXPECT_EQ(options.requestLog, "/tmp/log");
    EXPECT_EQ(options.slowMs, 250);
    EXPECT_EQ(options.addressChangeProgram, "/bin/move");
    EXPECT_EQ(options.readyFile, "/tmp/ready");
    // The --no-discovery, --no-web and --no-html-marker flags turn off what is on by default, so
    // these three members must be false here.
    EXPECT_TRUE(options.silent && !options.discovery && !options.web && options.unauthorizedWithoutHtml &&
                options.keepAlive && options.noAnswer && options.drip && options.endless &&
                !options.stateHtmlMarker && options.failCommands);
}

TEST(SimOptions, StatePaddingIsANumberOfBytes) {
    EXPECT_EQ(ParseSimOptions({}).options->statePadding, 0u);
    // This is 4 * 1024 * 1024; the option takes plain bytes and no unit.
    EXPECT_EQ(ParseSimOptions({"--state-padding", "4194304"}).options->statePadding, 4194304u);
    // A sign, a unit and an empty value. The empty one is still a value, so it gets this message
    // and not "needs a value", and the text ends after the colon and space.
    for (const char* refused : {"-1", "4MB", ""}) {
        const ParsedOptions parsed = ParseSimOptions({"--state-padding", refused});
        EXPECT_FALSE(parsed.options) << refused;
        EXPECT_EQ(parsed.error, std::string("--state-padding needs a number of bytes, not: ") + refused);
    }
}

TEST(SimOptions, MistakesAreRefusedWithAReason) {
    // The message quotes the part at fault, not the whole list: of "A,../etc" it names ../etc.
    // Shares pass the folder check too, so ".." as a share fails as a folder name. Quotes and
    // angle brackets are refused because names end up in the quoted option tags of the state page,
    // where they would break the markup. --disk-name stands last with nothing after it, which is
    // not the same as an empty value.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--address", "10.0.0"}, "not an IPv4 address: 10.0.0"},
        {{"--address", "010.0.0.5"}, "not an IPv4 address: 010.0.0.5"},
        {{"--address", "10.0.0.5", "--address", "10.0.0.5"}, "address given twice: 10.0.0.5"},
        {{"--slow-ms", "-1"}, "--slow-ms needs a number of milliseconds, not: -1"},
        {{"--slow-ms", "fast"}, "--slow-ms needs a number of milliseconds, not: fast"},
        {{"--shares", "A,B\"C"}, "a name may not contain '\"', '<' or '>': B\"C"},
        {{"--folders", "A,../etc"}, "not a folder name: ../etc"},
        {{"--shares", ".."}, "not a folder name: .."},
        {{"--folders", "tab\there"}, "not a folder name: tab\there"},
        {{"--fail-first", "-2"}, "--fail-first needs a number of commands, not: -2"},
        {{"--scan-seconds", "soon"}, "--scan-seconds needs a number of seconds, not: soon"},
        {{"--disk-name"}, "--disk-name needs a value"},
        {{"--password", "x"}, "unknown option: --password"},
    };
    for (const auto& [arguments, error] : cases) {
        const ParsedOptions parsed = ParseSimOptions(arguments);
        EXPECT_FALSE(parsed.options) << error;
        EXPECT_EQ(parsed.error, error);
    }
}

} // namespace
} // namespace tessel::sim
