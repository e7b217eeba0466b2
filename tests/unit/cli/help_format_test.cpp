/*
 * Runs tessel in-process through ScriptedTessel and checks what a person reads: the help of each
 * command and the messages for a wrong command line. The help tests take their commands from the
 * parser's own tree, so a newly added command is covered without being listed here. Each help run
 * sets COLUMNS, which makes the layout independent of the terminal the tests run in. WrapText and
 * HelpWidth, which decide line breaks and width, are also tested directly with small tables.
 */
#include "cli/command_line.h"
#include "cli/help_format.h"
#include "tests/unit/cli/scripted_tessel.h"

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace tessel::cli {
namespace {

using testing::Lines;
using testing::ScriptedTessel;

// Every command path of the line, by its words after "tessel" (none for tessel itself).
std::vector<std::vector<std::string>> EveryCommand() {
    ParsedCommandLine unused;
    const std::unique_ptr<CLI::App> tessel = MakeCommandLine(unused);
    // Starts with the empty path, because the walk below adds only subcommands and would miss
    // tessel itself.
    std::vector<std::vector<std::string>> paths = {{}};
    // Commands whose subcommands are still to be visited. The pointers stay valid because the
    // parser object owns the tree until this function returns.
    std::vector<std::pair<const CLI::App*, std::vector<std::string>>> open = {{tessel.get(), {}}};
    while (!open.empty()) {
        // A copy, not a reference: the entry is popped on the next line while its words are still
        // needed.
        const auto [command, words] = open.back();
        open.pop_back();
        // The empty filter asks CLI11 for all subcommands. Without an argument it would give only
        // those seen in a parse, and nothing has been parsed here.
        for (const CLI::App* sub : command->get_subcommands({})) {
            std::vector<std::string> subWords = words;
            subWords.push_back(sub->get_name());
            paths.push_back(subWords);
            open.emplace_back(sub, subWords);
        }
    }
    return paths;
}

std::string Help(std::vector<std::string> words, unsigned columns) {
    ScriptedTessel tessel;
    tessel.variables["COLUMNS"] = std::to_string(columns);
    words.push_back("--help");
    // EXPECT rather than ASSERT, since ASSERT can't be used in a function that returns a value.
    // After a failure the output is still returned and the caller's checks go on.
    EXPECT_EQ(tessel.run(words), 0) << tessel.err();
    return tessel.out();
}

// Counts bytes, so a character outside ASCII counts as more than one column. Empty text gives 0.
size_t WidestLine(const std::string& text) {
    size_t widest = 0;
    for (const std::string& line : Lines(text))
        widest = std::max(widest, line.size());
    return widest;
}

std::string Joined(const std::vector<std::string>& words) {
    std::string joined = "tessel";
    for (const std::string& word : words)
        joined += " " + word;
    return joined;
}

// The parser's own notation: its type names, its labels, and types joined to checks with ':'.
const std::regex ParserNotation(
    R"(\b(UINT|INT|TEXT|ENUM|FLOAT|BOOLEAN|REQUIRED)\b|Excludes:|Needs:|[A-Z]:(\{|[A-Z]{2,}))");

TEST(CommandHelp, EveryCommandsHelpFitsTheWidthInWordsAPersonReads) {
    size_t widestAt120 = 0;
    for (const std::vector<std::string>& words : EveryCommand()) {
        const std::string at80 = Help(words, 80);
        EXPECT_LE(WidestLine(at80), 80U) << Joined(words) << "\n" << at80;
        // The match is case-sensitive, so "required" in a sentence passes where the label
        // "REQUIRED" fails. A colon after a capital fails only if a brace or two more capitals
        // follow directly, so a heading in capitals passes.
        EXPECT_FALSE(std::regex_search(at80, ParserNotation)) << Joined(words) << "\n" << at80;
        EXPECT_NE(at80.find("Usage: " + Joined(words)), std::string::npos) << at80;
        const std::string at120 = Help(words, 120);
        EXPECT_LE(WidestLine(at120), 120U) << Joined(words) << "\n" << at120;
        // Gathered over all commands, because a command with short help may rightly stay far below
        // 120.
        widestAt120 = std::max(widestAt120, WidestLine(at120));
    }
    // The wider terminal is used, not only kept to.
    EXPECT_GT(widestAt120, 100U);
    // The top-level help alone must pass 80, so it can't be laid out for a fixed 80 columns.
    EXPECT_GT(WidestLine(Help({}, 120)), 80U);
}

struct OptionRowCase {
    std::vector<std::string> command;
    std::string row;   // how the row starts: the option's names and its value's name
    std::string facts; // what the row ends with, in words
};

// GoogleTest finds this by argument type, so it must stay in the namespace of OptionRowCase. It
// names a case by its row.
void PrintTo(const OptionRowCase& option, std::ostream* out) {
    *out << option.row;
}

class OptionRowTest : public ::testing::TestWithParam<OptionRowCase> {};

// Wide enough that every row is one line.
TEST_P(OptionRowTest, NamesTheValueAndTellsItsRangeAndDefaultInWords) {
    const OptionRowCase& option = GetParam();
    const std::string help = Help(option.command, 400);
    std::string row;
    for (const std::string& line : Lines(help)) {
        // The two spaces after the row mark the end of its label, so "--json" doesn't match a
        // longer option that begins the same way. If several lines match, the last one counts.
        if (line.starts_with("  " + option.row + "  "))
            row = line;
    }
    ASSERT_FALSE(row.empty()) << option.row << " in\n" << help;
    EXPECT_TRUE(row.ends_with(option.facts)) << row;
}

// The facts are matched at the end of the row, so a case also fails when something follows them:
// "1 to 86400" for the top-level timeout means no default is printed after it.
INSTANTIATE_TEST_SUITE_P(
    Options, OptionRowTest,
    ::testing::Values(
        OptionRowCase{{}, "--timeout SECONDS", "(exit 5); 1 to 86400"},
        OptionRowCase{{"state"}, "--jobs N", "at once; 1 to 64, default 4"},
        OptionRowCase{{"discover"}, "--wait SECONDS", "in seconds; 0 to 600, default 3"},
        OptionRowCase{{"disk", "scan"}, "--timeout SECONDS", "at most; 1 to 86400, default 300"},
        OptionRowCase{{"discover"}, "--subnet ADDRESS/PREFIX", "(at most a /20); repeatable"},
        OptionRowCase{{"set-time"}, "--sntp enable|disable|on|off", "from the time server"},
        OptionRowCase{{"set-time"}, "--zone HOURS", "hours from -12 to 12"},
        OptionRowCase{{"state"}, "ADDRESS...", "several for several boxes; required unless --all"},
        OptionRowCase{{"state"}, "KEY...", "(default: every key of the page)"},
        OptionRowCase{{"set-dhcp-server"}, "STATE", "one of: enable, disable, on, off"},
        OptionRowCase{{"state"}, "--json", "valid UTF-8); not with --plain or --raw"},
        OptionRowCase{{"disk", "scan"}, "--json", "only with --follow"},
        OptionRowCase{{"ftp", "server"}, "--enable", "switch the server on; not with --disable"},
        OptionRowCase{{"state"}, "-h, --help", "print this help and exit"},
        OptionRowCase{{"ftp"}, "account", "add, delete, switch and change FTP accounts"}));

struct WrapCase {
    const char* name;
    std::string text;
    unsigned width;
    std::string wrapped;
};

// Continuation lines are indented to where the row's text begins. In the "64" row, "  64  the
// command" takes 17 columns and "line" would make 22, over the limit of 20, so it moves down to
// column 6. A wrapped example must leave room for its backslash: 27 columns plus " \" make 29 of
// 30.
TEST(WrapText, ReflowsParagraphsAndKeepsRowsAndCommandsApart) {
    const WrapCase cases[] = {
        {"lines at the margin are one paragraph", "one two three\nfour five six seven", 12,
         "one two\nthree four\nfive six\nseven"},
        {"a heading stays on its own", "Heading:\nafter it", 40, "Heading:\nafter it"},
        {"a blank line ends a paragraph", "one\n\ntwo", 40, "one\n\ntwo"},
        {"a row wraps under its text", "  64  the command line is wrong", 20,
         "  64  the command\n      line is wrong"},
        {"a row's indented line goes on with it", "  64  the command line\n      is wrong", 40,
         "  64  the command line is wrong"},
        {"a row without a label wraps two in", "  mount: see the help of mount", 20,
         "  mount: see the\n    help of mount"},
        {"rows stay apart", "  0   done\n  1   refused", 40, "  0   done\n  1   refused"},
        {"an example goes on after a backslash", "Examples:\n  tessel state 192.168.1.20 host_name", 30,
         "Examples:\n  tessel state 192.168.1.20 \\\n      host_name"},
        {"a word wider than the line is cut", "abcdefghij", 4, "abcd\nefgh\nij"},
    };
    for (const auto& [name, text, width, wrapped] : cases)
        EXPECT_EQ(WrapText(text, width), wrapped) << name;
}

// COLUMNS wins over the terminal only if the whole text is a number above zero: "120x" and "0"
// fall through to the terminal's width. The result is then raised to at least 40, so "12" gives
// 40, not the default of 80.
TEST(HelpWidth, IsColumnsElseTheTerminalsElseEighty) {
    const struct {
        std::optional<std::string> columns;
        std::optional<unsigned> terminal;
        unsigned width;
    } cases[] = {
        {std::nullopt, std::nullopt, 80},
        {std::nullopt, 132, 132},
        {"120", 100, 120},
        {"120", std::nullopt, 120},
        {"wide", std::nullopt, 80},
        {"120x", 100, 100},
        {"0", 90, 90},
        {"12", std::nullopt, 40},
        {std::nullopt, 20, 40},
    };
    for (const auto& [columns, terminal, width] : cases)
        EXPECT_EQ(HelpWidth(columns, terminal), width)
            << columns.value_or("unset") << " " << terminal.value_or(0);
}

// The words exclude "tessel", and err is the first line of the message without its newline.
struct UsageErrorCase {
    std::vector<std::string> words;
    std::string err;
};

void PrintTo(const UsageErrorCase& line, std::ostream* out) {
    *out << line.err;
}

class UsageErrorTest : public ::testing::TestWithParam<UsageErrorCase> {};

// A wrong line is told with the command it was meant for first, whichever part of tessel finds it.
TEST_P(UsageErrorTest, StartsWithTheCommandsName) {
    ScriptedTessel tessel;
    EXPECT_EQ(tessel.run(GetParam().words), 64);
    // Compares the whole error output, so an extra line or a missing hint fails too.
    EXPECT_EQ(tessel.err(), GetParam().err + "\nRun with --help for more information.\n");
}

// In the "--timeout" case the option stands before the command, yet the message must still name
// "tessel state". The last two cases stop at a command that needs a subcommand.
INSTANTIATE_TEST_SUITE_P(
    Lines, UsageErrorTest,
    ::testing::Values(
        UsageErrorCase{{"state"}, "tessel state: ADDRESS is required"},
        UsageErrorCase{{"set-names", "10.0.0.5", "HOST"}, "tessel set-names: GROUP is required"},
        UsageErrorCase{{"state", "10.0.0.5", "--json", "--plain"}, "tessel state: --json excludes --plain"},
        UsageErrorCase{{"disk", "scan", "10.0.0.5", "--json"}, "tessel disk scan: --json requires --follow"},
        UsageErrorCase{{"ftp", "account", "set", "10.0.0.5", "bob", "--password", "x"},
                       "tessel ftp account set: the following argument was not expected: x"},
        UsageErrorCase{{"--timeout", "0", "state", "10.0.0.5"},
                       "tessel state: --timeout: Value 0 not in range 1 to 86400"},
        UsageErrorCase{{"folder"}, "tessel folder: a subcommand is required"},
        UsageErrorCase{{}, "tessel: a subcommand is required"}));

} // namespace
} // namespace tessel::cli
