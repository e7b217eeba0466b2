// Box commands given several boxes, run in-process against scripted boxes that may be asked from
// several threads at once: one result per box in the order of the command line, the worst exit
// status, the summary of the failed boxes, and the questions asked once for all of them.
#include "core/console/command_builders.h"
#include "net/command_sender.h"
#include "tests/unit/cli/scripted_tessel.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

namespace tessel::testing {
namespace {

using namespace std::chrono_literals;

const HttpReply Keeper = StatePage({{"host_name", "KEEPER"}, {"group_name", "WORKGROUP"}});
const HttpReply Other = StatePage({{"host_name", "OTHER"}, {"group_name", "HOME"}});
const HttpReply LoginRefused{"HTTP/1.1 401 Unauthorized\r\n", "", HttpStatusUnauthorized,
                             Verdict::LoginRefused};

// Boxes by address, each with its state page, asked from any thread; commands are taken. One box
// may hang: its page read waits until every other box's has been answered.
class ScriptedBoxes final : public CommandTransport {
  public:
    std::map<std::string, HttpReply> pages;
    std::string hung;

    PageFetcher fetcher() {
        return [this](const DeviceCredentials& login, const std::string&) {
            std::unique_lock lock(m_mutex);
            m_logins[login.endpoint.address].push_back(login.user + ":" + login.password);
            if (login.endpoint.address == hung) {
                // A safety bound only: a run that never asks the others fails the checks instead
                // of hanging the test.
                m_answered.wait_for(lock, 20s, [this] { return m_others == pages.size() - 1; });
                return Silence;
            }
            const auto page = pages.find(login.endpoint.address);
            ++m_others;
            m_answered.notify_all();
            return page == pages.end() ? Silence : page->second;
        };
    }

    CommandReply get(const DeviceCredentials& box, const std::string& pathAndQuery,
                     const std::string&) override {
        const std::lock_guard lock(m_mutex);
        m_commands[box.endpoint.address].push_back(box.endpoint.url(pathAndQuery));
        return CommandReply{200, "HTTP/1.1 302 Found\r\nLocation: /id.htm\r\n", false, true};
    }
    bool probe(const BoxEndpoint&) override { return true; }

    std::vector<std::string> commandsTo(const std::string& address) const {
        const std::lock_guard lock(m_mutex);
        const auto sent = m_commands.find(address);
        return sent == m_commands.end() ? std::vector<std::string>() : sent->second;
    }
    // "user:password" of every page read of the box.
    std::vector<std::string> loginsAt(const std::string& address) const {
        const std::lock_guard lock(m_mutex);
        const auto logins = m_logins.find(address);
        return logins == m_logins.end() ? std::vector<std::string>() : logins->second;
    }

  private:
    mutable std::mutex m_mutex;
    std::condition_variable m_answered;
    size_t m_others = 0;
    std::map<std::string, std::vector<std::string>> m_commands;
    std::map<std::string, std::vector<std::string>> m_logins;
};

struct WithScriptedBoxes {
    ScriptedBoxes boxes;
};

// tessel run in-process against ScriptedBoxes, on a machine without network adapters.
class ManyBoxTessel final : private WithScriptedBoxes, public ScriptedTessel {
  public:
    ManyBoxTessel() : ScriptedTessel(boxes.fetcher(), boxes) { adapters.clear(); }
    using WithScriptedBoxes::boxes;
};

const std::string A = "10.0.0.5";
const std::string B = "10.0.0.6";
const std::string C = "10.0.0.7";

void ScriptThreeBoxes(ManyBoxTessel& tessel, const HttpReply& second) {
    tessel.boxes.pages = {{A, Keeper}, {B, second}, {C, Other}};
}

// Each box's result in the order of the command line, in each output form; the exit status is the
// worst box's, and the summary on standard error names the boxes that failed.
TEST(TesselManyBoxes, PrintOneResultPerBoxInTheirOrderAndExitWithTheWorst) {
    const struct {
        const char* name;
        std::vector<std::string> words;
        HttpReply second;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        {"text",
         {"state", A, B, C, "host_name"},
         Keeper,
         0,
         A + ": host_name=KEEPER\n" + B + ": host_name=KEEPER\n" + C + ": host_name=OTHER\n",
         ""},
        {"plain",
         {"state", C, A, "host_name", "--plain"},
         Keeper,
         0,
         C + "\thost_name\tOTHER\n" + A + "\thost_name\tKEEPER\n",
         ""},
        {"one refuses the login",
         {"state", A, B, C, "host_name"},
         LoginRefused,
         1,
         A + ": host_name=KEEPER\n" + C + ": host_name=OTHER\n",
         B +
             ": login refused: check the user name and password\n"
             "tessel state: 1 of 3 boxes failed: " +
             B + " (exit 1)\n"},
        {"one does not answer, one lacks the key",
         {"state", A, B, C, "sdns"},
         Silence,
         3,
         "",
         A + ": the state page lacks sdns\n" + B + ": no answer from the box\n" + C +
             ": the state page lacks sdns\ntessel state: 3 of 3 boxes failed: " + A + " (exit 2), " + B +
             " (exit 3), " + C + " (exit 2)\n"},
        {"a box named twice runs once",
         {"login", A, C, A},
         Keeper,
         0,
         "",
         A + ": login accepted\n" + C + ": login accepted\n"},
    };
    for (const auto& line : cases) {
        for (const char* jobs : {"1", "4"}) {
            ManyBoxTessel tessel;
            ScriptThreeBoxes(tessel, line.second);
            std::vector<std::string> words = line.words;
            words.insert(words.end(), {"--jobs", jobs});
            EXPECT_EQ(tessel.run(words), line.status) << line.name << " --jobs " << jobs << "\n"
                                                      << tessel.err();
            EXPECT_EQ(tessel.out(), line.out) << line.name << " --jobs " << jobs;
            EXPECT_EQ(tessel.err(), line.err) << line.name << " --jobs " << jobs;
        }
    }
}

TEST(TesselManyBoxes, PrintAJsonLinePerBoxWithItsAddressFirst) {
    ManyBoxTessel tessel;
    ScriptThreeBoxes(tessel, LoginRefused);
    EXPECT_EQ(tessel.run({"state", C, B, A, "host_name", "--json"}), 1);
    const std::vector<std::string> lines = Lines(tessel.out());
    ASSERT_EQ(lines.size(), 3U) << tessel.out();
    const struct {
        std::string address;
        int status;
        nlohmann::json result;
    } expected[] = {
        {C, 0, {{"host_name", "OTHER"}}},
        {B, 1, nullptr},
        {A, 0, {{"host_name", "KEEPER"}}},
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        const nlohmann::ordered_json line = nlohmann::ordered_json::parse(lines[i]);
        ASSERT_TRUE(line.is_object()) << lines[i];
        EXPECT_EQ(line.begin().key(), "address") << lines[i];
        EXPECT_EQ(line["address"], expected[i].address) << lines[i];
        EXPECT_EQ(line["exit_status"], expected[i].status) << lines[i];
        EXPECT_EQ(nlohmann::json(line["result"]), expected[i].result) << lines[i];
    }
    EXPECT_EQ(nlohmann::json::parse(lines[1])["messages"],
              nlohmann::json::array({B + ": login refused: check the user name and password"}));
}

// A box that hangs holds up neither the others nor the order: its result is printed first, as it
// comes first on the command line, once it is over.
TEST(TesselManyBoxes, AHungBoxDoesNotHoldTheOthersBack) {
    ManyBoxTessel tessel;
    ScriptThreeBoxes(tessel, Keeper);
    tessel.boxes.hung = A;
    EXPECT_EQ(tessel.run({"login", A, B, C, "--jobs", "2"}), 3);
    EXPECT_EQ(tessel.out(), "");
    EXPECT_EQ(tessel.err(), A + ": no answer from the box\n" + B + ": login accepted\n" + C +
                                ": login accepted\ntessel login: 1 of 3 boxes failed: " + A + " (exit 3)\n");
}

// The words after the boxes are the command's own, even when they are addresses themselves.
TEST(TesselManyBoxes, TheBoxesAreTheLeadingWordsThatNameBoxes) {
    const std::string names = CommandUrl({A}, IdentityCommand("NEWHOST", "NEWGROUP"));
    const struct {
        std::vector<std::string> words;
        std::map<std::string, size_t> commands; // how many each box got
    } cases[] = {
        {{"set-names", A, B, "NEWHOST", "NEWGROUP"}, {{A, 1}, {B, 1}, {C, 0}}},
        {{"set-names", A, "NEWHOST", "NEWGROUP"}, {{A, 1}, {B, 0}, {C, 0}}},
        {{"set-ip", A, B, "static", A, "255.255.255.0", C}, {{A, 1}, {B, 1}, {C, 0}}},
        {{"set-ip", A, "static", B, "255.255.255.0", C}, {{A, 1}, {B, 0}, {C, 0}}},
    };
    for (const auto& [words, commands] : cases) {
        ManyBoxTessel tessel;
        ScriptThreeBoxes(tessel, Keeper);
        EXPECT_EQ(tessel.run(words), 0) << words[1] << " " << words[2] << "\n" << tessel.err();
        for (const auto& [box, count] : commands)
            EXPECT_EQ(tessel.boxes.commandsTo(box).size(), count) << words.size() << " words, box " << box;
    }
    ManyBoxTessel tessel;
    ScriptThreeBoxes(tessel, Keeper);
    tessel.run({"set-names", A, B, "NEWHOST", "NEWGROUP"});
    EXPECT_EQ(tessel.boxes.commandsTo(A), std::vector<std::string>{names});
}

// A command that asks first asks once, naming every box, before any box gets anything; --yes
// asks nothing.
TEST(TesselManyBoxes, ADestructiveCommandAsksOnceForEveryBox) {
    const struct {
        const char* name;
        std::vector<std::string> words;
        std::deque<std::string> terminal;
        int status;
        size_t prompts;
        size_t commandsEach;
    } cases[] = {
        {"confirmed", {"reboot", A, B, C}, {"y"}, 0, 1, 1},
        {"declined", {"reboot", A, B, C}, {"n"}, 6, 1, 0},
        {"--yes", {"reboot", A, B, C, "--yes"}, {}, 0, 0, 1},
        {"folder delete", {"folder", "delete", A, B, C, "music", "--jobs", "1"}, {"no"}, 6, 1, 0},
    };
    const std::string allThree = A + ", " + B + ", " + C;
    const HttpReply music = StatePage({{"share_list", "<option value=\"music\">music</option>"}});
    for (const auto& line : cases) {
        ManyBoxTessel tessel;
        tessel.boxes.pages = {{A, music}, {B, music}, {C, music}};
        tessel.terminalAnswers = line.terminal;
        EXPECT_EQ(tessel.run(line.words), line.status) << line.name << "\n" << tessel.err();
        ASSERT_EQ(tessel.prompts.size(), line.prompts) << line.name;
        if (line.prompts == 1) {
            EXPECT_NE(tessel.prompts[0].find(allThree), std::string::npos) << tessel.prompts[0];
        }
        for (const std::string& box : {A, B, C})
            EXPECT_EQ(tessel.boxes.commandsTo(box).size(), line.commandsEach) << line.name << " " << box;
    }
    ManyBoxTessel unasked;
    ScriptThreeBoxes(unasked, Keeper);
    EXPECT_EQ(unasked.run({"reset", A, B}), 6);
    EXPECT_EQ(unasked.err(), "no terminal to ask \"Restore the default settings of " + A + ", " + B +
                                 " and reboot it?\" on; give --yes\n"
                                 "tessel reset: 2 of 2 boxes failed: " +
                                 A + " (exit 6), " + B + " (exit 6)\n");
}

// The password is asked once for the boxes of one user, at a prompt that names them, or read once
// from standard input; each box logs in with it.
TEST(TesselManyBoxes, ThePasswordIsAskedOnce) {
    ManyBoxTessel typed;
    ScriptThreeBoxes(typed, Keeper);
    typed.variables.clear();
    typed.terminalAnswers = {"typed-pw", "second answer"};
    EXPECT_EQ(typed.run({"login", A, B, C}), 0) << typed.err();
    EXPECT_EQ(typed.prompts,
              std::vector<std::string>{"Password for admin at " + A + ", " + B + ", " + C + ": "});
    for (const std::string& box : {A, B, C})
        EXPECT_EQ(typed.boxes.loginsAt(box), std::vector<std::string>{"admin:typed-pw"}) << box;

    ManyBoxTessel piped;
    ScriptThreeBoxes(piped, Keeper);
    piped.variables.clear();
    piped.input = "piped-pw\nnot a password\n";
    EXPECT_EQ(piped.run({"login", A, B, "--password-stdin"}), 0) << piped.err();
    for (const std::string& box : {A, B})
        EXPECT_EQ(piped.boxes.loginsAt(box), std::vector<std::string>{"admin:piped-pw"}) << box;

    ManyBoxTessel none;
    ScriptThreeBoxes(none, Keeper);
    none.variables.clear();
    EXPECT_EQ(none.run({"login", A, B}), 64);
    EXPECT_TRUE(none.boxes.loginsAt(A).empty());
}

// A named box of the config file keeps its own user among other boxes.
TEST(TesselManyBoxes, ANamedBoxKeepsItsUser) {
    std::string folder = (std::filesystem::temp_directory_path() / "tessel-many.XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    std::filesystem::create_directories(folder + "/scan-tessel");
    std::ofstream(folder + "/scan-tessel/tessel.toml")
        << "[box.media]\naddress = \"" + B + "\"\nuser = \"media\"\n";
    ManyBoxTessel named;
    ScriptThreeBoxes(named, Keeper);
    named.variables["XDG_CONFIG_HOME"] = folder;
    EXPECT_EQ(named.run({"state", A, "media", "host_name"}), 0) << named.err();
    EXPECT_EQ(named.out(), A + ": host_name=KEEPER\n" + B + ": host_name=KEEPER\n");
    EXPECT_EQ(named.boxes.loginsAt(A), std::vector<std::string>{"admin:" + std::string(ScriptedBoxPassword)});
    EXPECT_EQ(named.boxes.loginsAt(B), std::vector<std::string>{"media:" + std::string(ScriptedBoxPassword)});
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace tessel::testing
