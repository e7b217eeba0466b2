#include "cli/command_line.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tessel::cli {
namespace {

ParsedCommandLine Parse(std::vector<std::string> words) {
    words.insert(words.begin(), "tessel");
    std::vector<const char*> argv;
    for (const std::string& word : words)
        argv.push_back(word.c_str());
    return ParseCommandLine(int(argv.size()), argv.data());
}

struct CommandLineCase {
    std::vector<std::string> words;
    bool runs;
    std::string commandName; // when it runs
    int exitStatus;          // when it does not
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, ChoosesTheCommandOrStopsWithItsStatus) {
    const CommandLineCase& line = GetParam();
    const ParsedCommandLine parsed = Parse(line.words);
    EXPECT_EQ(bool(parsed.run), line.runs);
    if (line.runs)
        EXPECT_EQ(parsed.commandName, line.commandName);
    else
        EXPECT_EQ(parsed.exitStatus, line.exitStatus);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineTest,
    ::testing::Values(
        CommandLineCase{{"state", "10.0.0.5", "host_name", "--user", "bob", "--json"}, true, "state", 0},
        CommandLineCase{{"discover", "--wait", "0", "--json"}, true, "discover", 0},
        CommandLineCase{
            {"set-ip", "10.0.0.5", "static", "10.0.0.6", "255.0.0.0", "10.0.0.1"}, true, "set-ip", 0},
        CommandLineCase{{"set-time", "10.0.0.5", "--sntp", "off", "--zone", "-3"}, true, "set-time", 0},
        CommandLineCase{{"mount", "10.0.0.5", "MUSIC", "--letter", "Y", "--reconnect"}, true, "mount", 0},
        // Help and version are the whole job, and a success.
        CommandLineCase{{"--help"}, false, "", 0}, CommandLineCase{{"state", "--help"}, false, "", 0},
        CommandLineCase{{"--version"}, false, "", 0},
        // Every wrong line is a usage error, bad values included.
        CommandLineCase{{}, false, "", 64}, CommandLineCase{{"frobnicate"}, false, "", 64},
        CommandLineCase{{"discover", "--wait", "abc"}, false, "", 64},
        CommandLineCase{{"discover", "--wait", "601"}, false, "", 64},
        CommandLineCase{{"state"}, false, "", 64},
        CommandLineCase{{"state", "10.0.0.5", "--user"}, false, "", 64},
        // No password option exists: passwords never come from the command line.
        CommandLineCase{{"login", "10.0.0.5", "--password", "x"}, false, "", 64},
        CommandLineCase{{"set-dhcp-server", "10.0.0.5", "maybe"}, false, "", 64},
        CommandLineCase{{"set-language", "10.0.0.5", "two"}, false, "", 64},
        CommandLineCase{{"set-ip", "10.0.0.5", "dhcp"}, false, "", 64}));

} // namespace
} // namespace tessel::cli
