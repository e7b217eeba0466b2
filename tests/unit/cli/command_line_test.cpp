#include "cli/command_examples.h"
#include "cli/command_line.h"
#include "cli/process_environment.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace tessel::cli {
namespace {

// The lines run in the process's own environment: its streams, its terminal, the real network.
ProcessEnvironment Process;

ParsedCommandLine Parse(std::vector<std::string> words) {
    words.insert(words.begin(), "tessel");
    std::vector<const char*> argv;
    argv.reserve(words.size());
    for (const std::string& word : words)
        argv.push_back(word.c_str());
    return ParseCommandLine(int(argv.size()), argv.data(), Process.environment());
}

// The words of an example after "tessel", what is piped into it left out.
std::vector<std::string> ExampleWords(const std::string& line) {
    std::istringstream words(line.substr(line.find("tessel ") + std::string("tessel ").size()));
    std::vector<std::string> split;
    for (std::string word; words >> word;)
        split.push_back(word);
    return split;
}

// Every command the line knows, by its words, and every example runs the command it is shown for.
TEST(CommandExamples, EveryCommandHasExamplesThatParse) {
    std::set<std::string> withExamples;
    for (const CommandExamples& examples : Examples()) {
        withExamples.insert(examples.command);
        for (const char* line : examples.lines) {
            const ParsedCommandLine parsed = Parse(ExampleWords(line));
            EXPECT_TRUE(parsed.run) << line;
            EXPECT_TRUE(parsed.commandName.starts_with(examples.command)) << line;
        }
    }
    ParsedCommandLine unused;
    const std::unique_ptr<CLI::App> tessel = MakeCommandLine(unused);
    std::vector<std::pair<const CLI::App*, std::string>> commands;
    for (const CLI::App* command : tessel->get_subcommands({}))
        commands.emplace_back(command, command->get_name());
    while (!commands.empty()) {
        const auto [command, words] = commands.back();
        commands.pop_back();
        EXPECT_TRUE(withExamples.contains(words)) << "no example for " << words;
        for (const CLI::App* sub : command->get_subcommands({}))
            commands.emplace_back(sub, words + " " + sub->get_name());
    }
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
        CommandLineCase{
            {"discover", "--address", "10.0.0.5", "--subnet", "10.0.16.0/20"}, true, "discover", 0},
        CommandLineCase{{"discover", "--subnet", "10.0.0.0/19"}, false, "", 64},
        CommandLineCase{{"discover", "--subnet", "10.0.0.0"}, false, "", 64},
        CommandLineCase{{"discover", "--address", "10.0.0.256"}, false, "", 64},
        CommandLineCase{{"state"}, false, "", 64},
        CommandLineCase{{"state", "10.0.0.5", "--user"}, false, "", 64},
        // No password option exists: passwords never come from the command line.
        CommandLineCase{{"login", "10.0.0.5", "--password", "x"}, false, "", 64},
        CommandLineCase{{"set-dhcp-server", "10.0.0.5", "maybe"}, false, "", 64},
        CommandLineCase{{"set-language", "10.0.0.5", "two"}, false, "", 64},
        CommandLineCase{{"set-ip", "10.0.0.5", "dhcp"}, false, "", 64},
        // The folder, disk and FTP commands: a group word needs its subcommand.
        CommandLineCase{{"folder", "rename", "10.0.0.5", "music", "songs"}, true, "folder rename", 0},
        CommandLineCase{{"disk", "scan", "10.0.0.5", "--follow", "--timeout", "30"}, true, "disk scan", 0},
        CommandLineCase{{"ftp", "account", "folders", "10.0.0.5", "bob", "--add", "a", "--add", "b"},
                        true,
                        "ftp account folders",
                        0},
        CommandLineCase{{"ftp", "anonymous", "10.0.0.5", "--enable", "--read-only", "--home", "PUBLIC"},
                        true,
                        "ftp anonymous",
                        0},
        CommandLineCase{{"folder", "--help"}, false, "", 0},
        CommandLineCase{{"ftp", "account", "set", "--help"}, false, "", 0},
        CommandLineCase{{"folder"}, false, "", 64}, CommandLineCase{{"ftp", "account"}, false, "", 64},
        CommandLineCase{{"folder", "rename", "10.0.0.5", "music"}, false, "", 64},
        CommandLineCase{{"disk", "scan", "10.0.0.5", "--timeout", "0"}, false, "", 64},
        CommandLineCase{{"ftp", "server", "10.0.0.5", "--enable", "--disable"}, false, "", 64},
        CommandLineCase{
            {"ftp", "account", "set", "10.0.0.5", "bob", "--read-only", "--read-write"}, false, "", 64},
        CommandLineCase{{"ftp", "account", "set", "10.0.0.5", "bob", "--password", "x"}, false, "", 64}));

int RunLine(const std::vector<std::string>& words) {
    const ParsedCommandLine parsed = Parse(words);
    return parsed.run ? RunParsedCommand(parsed, Process.environment()) : parsed.exitStatus;
}

struct RefusedLine {
    std::vector<std::string> words;
    int exitStatus;
};

class RefusedLineTest : public ::testing::TestWithParam<RefusedLine> {};

// Each is refused before any password is asked or the box is reached (nothing listens on the
// address).
TEST_P(RefusedLineTest, StopsBeforeTheBox) {
    // Should a check let the line through, the login fails fast instead of waiting at a prompt.
    setenv("TESSEL_PASSWORD", "", 1);
    EXPECT_EQ(RunLine(GetParam().words), GetParam().exitStatus);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RefusedLineTest,
    ::testing::Values(RefusedLine{{"disk", "sleep", "127.0.0.9", "4"}, 2},
                      RefusedLine{{"disk", "sleep", "127.0.0.9", "61"}, 2},
                      RefusedLine{{"disk", "sleep", "127.0.0.9", "05x"}, 2},
                      RefusedLine{{"disk", "sleep", "127.0.0.9", " 5"}, 2},
                      RefusedLine{{"ftp", "server", "127.0.0.9", "--enable", "--port", "1024"}, 2},
                      RefusedLine{{"ftp", "server", "127.0.0.9", "--enable", "--port", "21x"}, 2},
                      RefusedLine{{"folder", "create", "127.0.0.9", "two words"}, 2},
                      RefusedLine{{"folder", "create", "127.0.0.9", "   "}, 2},
                      RefusedLine{{"folder", "rename", "127.0.0.9", "music", "thirteen_byte"}, 2},
                      RefusedLine{{"ftp", "account", "add", "127.0.0.9", "b.b"}, 2},
                      // Run-time usage errors: what the line must say one way or the other.
                      RefusedLine{{"ftp", "server", "127.0.0.9"}, 64},
                      RefusedLine{{"ftp", "anonymous", "127.0.0.9"}, 64},
                      RefusedLine{{"ftp", "account", "folders", "127.0.0.9", "bob"}, 64},
                      // Refused before anything is sent: no box to name, no key of the page's form.
                      RefusedLine{{"login", "box.local"}, 64},
                      RefusedLine{{"folder", "list", "192.168.1"}, 64},
                      RefusedLine{{"set-names", "127.0.0.256", "HOST", "GROUP"}, 64},
                      RefusedLine{{"state", "127.0.0.9", "host_name", "host_name="}, 64}));

// Without a controlling terminal nobody can answer the question, so only --yes lets these run.
// (A folder or an account to delete is looked up on the box before the question: see
// TesselConfirmation.)
TEST(Confirmation, IsRefusedWithoutATerminalAndWithoutYes) {
    const std::vector<std::vector<std::string>> lines = {
        {"disk", "format", "127.0.0.9"}, {"reboot", "127.0.0.9"}, {"reset", "127.0.0.9"}};
    for (const auto& words : lines) {
        EXPECT_EXIT(
            {
                setsid();
                std::exit(RunLine(words));
            },
            ::testing::ExitedWithCode(6), "give --yes")
            << words[0];
    }
}

} // namespace
} // namespace tessel::cli
