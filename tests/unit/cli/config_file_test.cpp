/*
 * Runs the config file code on small inputs and checks the outcomes: parsed values, a refusal with
 * its reason, or an empty config. ParseConfig gets its text straight from the test, and refusals
 * arrive as ConfigError exceptions. ConfigPath looks variables up through a function passed in, so
 * the results don't depend on the machine's own environment.
 */
#include "cli/config_file.h"

#include <gtest/gtest.h>
#include <map>

namespace tessel::cli {
namespace {

TEST(ConfigFile, ReadsDefaultsAndNamedBoxes) {
    // The top-level keys must stand before the first box header, as TOML puts a key that follows a
    // header into that table.
    const CliConfig config = ParseConfig("user = \"operator\"\n"
                                         "timeout = 60\n"
                                         "[box.office]\n"
                                         "address = \"192.168.1.20\"\n"
                                         "[box.media-2]\n"
                                         "address = \"192.168.1.22\"\n"
                                         "user = \"admin\"\n");
    EXPECT_EQ(config.user, "operator");
    EXPECT_EQ(config.timeoutSeconds, 60u);
    ASSERT_EQ(config.boxes.size(), 2u);
    ASSERT_NE(config.box("office"), nullptr);
    EXPECT_EQ(config.box("office")->address, "192.168.1.20");
    // The box gives no user of its own, and the top-level "operator" is not copied into it, so a
    // reader of the box can tell the two apart.
    EXPECT_EQ(config.box("office")->user, std::nullopt);
    EXPECT_EQ(config.box("media-2")->user, "admin");
    EXPECT_EQ(config.box("nothing"), nullptr);
    EXPECT_TRUE(ParseConfig("").boxes.empty());
}

// Every fault names its line and what is wrong, so the user can mend the file.
TEST(ConfigFile, RefusesWhatItCannotTakeAndSaysWhere) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"usr = \"admin\"\n", "line 1: unknown key 'usr'"},
        {"password = \"x\"\n", "line 1: 'password': passwords are never kept in the file"},
        {"[box.office]\naddress = \"10.0.0.5\"\nPass = \"x\"\n", "line 3: 'Pass': passwords are never kept"},
        {"[box.office]\nuser = \"admin\"\n", "box 'office' needs an address"},
        {"[box.office]\naddress = \"10.0.0.256\"\n", "box 'office' needs an address"},
        {"[box.\"10.0.0.5\"]\naddress = \"10.0.0.5\"\n", "box name '10.0.0.5'"},
        {"[box.\"two words\"]\naddress = \"10.0.0.5\"\n", "box name 'two words'"},
        {"timeout = 0\n", "line 1: 'timeout' takes whole seconds from 1 to 86400"},
        {"timeout = \"60\"\n", "line 1: 'timeout' takes whole seconds"},
        {"user = 5\n", "line 1: 'user' takes a text in double quotes"},
        {"box = 5\n", "line 1: 'box' holds the named boxes"},
        {"user = \"a\"\nuser = \"b\"\n", "line 2: "},
        {"[box.office\n", "line 1: "},
    };
    for (const auto& [text, error] : cases) {
        try {
            ParseConfig(text);
            // Reached only when ParseConfig did not throw. The failure is not fatal, so the
            // remaining rows still run.
            ADD_FAILURE() << "taken: " << text;
        } catch (const ConfigError& refused) {
            EXPECT_NE(std::string(refused.what()).find(error), std::string::npos) << text << "\n"
                                                                                  << refused.what();
        }
    }
}

TEST(ConfigFile, LivesInTheUsersConfigFolder) {
    struct Case {
        std::map<std::string, std::string> variables;
        std::optional<std::string> path;
    };
    // An empty XDG_CONFIG_HOME counts as unset: the second row falls back to HOME as the third
    // does, and with neither variable there is no path.
    const Case cases[] = {
        {{{"XDG_CONFIG_HOME", "/x/config"}, {"HOME", "/home/u"}}, "/x/config/scan-tessel/tessel.toml"},
        {{{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/u"}}, "/home/u/.config/scan-tessel/tessel.toml"},
        {{{"HOME", "/home/u"}}, "/home/u/.config/scan-tessel/tessel.toml"},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto variable = [&c](const std::string& name) -> std::optional<std::string> {
            const auto found = c.variables.find(name);
            return found == c.variables.end() ? std::nullopt : std::optional(found->second);
        };
        EXPECT_EQ(ConfigPath(variable), c.path);
    }
    // A file that does not exist gives an empty config, not an exception.
    EXPECT_TRUE(LoadConfig("/nonexistent/scan-tessel/tessel.toml").boxes.empty());
}

} // namespace
} // namespace tessel::cli
