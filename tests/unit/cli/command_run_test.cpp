// Whole tessel commands run in-process against scripted boxes: the exit status, standard output
// exactly, what standard error tells and the commands the box got.
#include "cli/credentials.h"
#include "core/console/command_builders.h"
#include "tessel_version.h"
#include "tests/unit/cli/scripted_tessel.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <thread>

namespace tessel::testing {
namespace {

// Runs the program's commands in-process and compares what they did with tables of expected
// results. A test fills a ScriptedTessel with state pages, command replies, terminal answers and
// environment variables, calls run() with the command words, then reads back exit status, output,
// prompts and sent requests. Plain cases go through ExpectRuns; tests that look at prompts,
// credentials, uploads or parts of a text have loops of their own. The script must be complete
// before run(), since the results are read right after it. The fixtures near the end add a config
// folder, an environment without a password and a firmware image on disk.
const std::string Box = ScriptedBoxAddress;

// The order of these keys matters: a state command without key names prints them as the page holds
// them, so the expected text starts with ip_type, not with host_name.
const HttpReply Keeper =
    StatePage({{"ip_type", "DHCP CLIENT"}, {"host_name", "KEEPER"}, {"group_name", "WORKGROUP"}});
// Holds the names that set-names is given in these tests. It is also scripted for commands that
// fail, so that an empty standard output there shows that the new names were held back, not that
// the page lacked them.
const HttpReply Renamed = StatePage({{"host_name", "NEWHOST"}, {"group_name", "NEWGROUP"}});
// The names in lang_list are parted by '#' and counted from 0, so default_lang 1 is Deutsch, and 2
// is the first number outside this list.
const HttpReply Languages = StatePage({{"default_lang", "1"}, {"lang_list", "English#Deutsch"}});
// share_list holds the folders on the disk and allow_share the shared ones among them, so music
// comes out unshared and PUBLIC shared. The sleep value carries a stray quote and semicolon, yet
// 30 must be read from it. The empty disk_scan means that there are no scan messages to clear.
const HttpReply Folders = StatePage(
    {{"share_list", "<option value=\"music\">music</option><option value=\"PUBLIC\">PUBLIC</option>"},
     {"allow_share", "<option value=\"PUBLIC\">PUBLIC</option>"},
     {"disk_idle_value", "30\";"},
     {"disk_fix_enable", "DISABLE"},
     {"disk_scan", ""}});
// Status and verdict are both written out here, so a test that uses this reply shows what a
// command makes of the verdict, not how a verdict is found from an answer.
const HttpReply LoginRefused{"HTTP/1.1 401 Unauthorized\r\n", "", HttpStatusUnauthorized,
                             Verdict::LoginRefused};
const HttpReply NotFound{"HTTP/1.1 404 Not Found\r\n", "<HTML>gone", 404, Verdict::OtherAnswer};
// Ends with the same exit status as Silence, 3, but with words of its own: here an answer had
// begun, so the message must not say that there was none.
const HttpReply CutOff{"", "", 0, Verdict::CutOff};

const std::string NoAnswerText = Box + ": no answer from the box";
// The firmware test reuses this text without its start: it skips Box.size() + 2 characters, the
// address and the ": " after it. Another separator here would break that cut.
const std::string RefusedText = Box + ": login refused: check the user name and password";
// Goes with exit status 7, apart from the 3 of NoAnswerText: the request had left, so repeating
// the command blindly could carry it out twice.
const std::string UnconfirmedText = Box + ": the command was sent, but no answer confirmed that the box took "
                                          "it; check the box before sending it again";
const std::string FailurePageText =
    Box + ": the box answered with its failure page: the command was not taken";

// Builds a list the way the state page holds one, with the same text as value and as label:
// {"music"} gives <option value="music">music</option>. Nothing is escaped, so a name with a quote
// or a '<' would break the markup. An empty vector gives an empty string, which is how the page
// shows an empty list.
std::string Options(const std::vector<std::string>& values) {
    std::string list;
    for (const std::string& value : values)
        list.append("<option value=\"").append(value).append("\">").append(value).append("</option>");
    return list;
}

// Expected URLs come from the command builders of the core library, not from literals. The tests
// therefore check which command went out, with which arguments and in which order; a change in how
// a builder spells its URL changes both sides alike and is not noticed here.
std::string Url(const DeviceCommand& command) {
    return CommandUrl(Box, command);
}

// The tables fill this with designated initializers, which C++ accepts only in the order of
// declaration, so moving a field breaks the cases that name it. The defaults describe a run that
// ends with status 0, prints nothing and sends nothing. A field left out of a case is therefore
// still checked, against that default.
struct CommandCase {
    const char* name = "";
    std::vector<std::string> words{};
    // With the default the box does not answer a read. Cases about a missing answer rely on it,
    // and so does a plain reboot, which succeeds without reading a page.
    std::vector<HttpReply> pages{Silence}; // the state page reads in turn, the last one repeated
    std::vector<CommandReply> replies{};   // the box's answers to commands in turn; none: each taken
    // Matters after a command that the box took: with false the run ends with status 7, because
    // the box did not show itself again.
    bool reachable = true;                 // whether the probe after a command finds the box
    // Passwords typed twice need two entries here. An empty list is not an empty answer: a command
    // that has to ask then fails for want of a terminal.
    std::vector<std::string> terminal{};   // answers typed at prompts; none: no terminal
    // In these tables 0 is done, 1 refused by the box, 2 a value or an answer that cannot be used,
    // 3 no full answer, 6 a question declined or impossible to ask, 7 sent but not confirmed, and
    // 64 wrong command words.
    int status = 0;
    std::string out{};                   // all of standard output
    // Left empty, it demands that nothing at all was written there, not even a line end.
    std::string err{};                   // all of standard error but its last line end
    // Compared in order and in number. An empty list therefore proves that the run sent no
    // command, which is what the cases of refused or declined commands rest on.
    std::vector<std::string> commands{}; // the URLs of the commands the box got
};

// Gives each case a new ScriptedTessel, so no page, reply or variable passes from one case to the
// next. The checks are EXPECT, not ASSERT: a failed case is reported under its name and the rest
// of the table still runs.
void ExpectRuns(const std::vector<CommandCase>& cases) {
    for (const CommandCase& line : cases) {
        ScriptedTessel tessel(line.pages);
        // An empty list is skipped so that the replies the scripted box starts with stay in place;
        // they take the command, while assigning an empty list would wipe them.
        if (!line.replies.empty())
            tessel.commands.replies.assign(line.replies.begin(), line.replies.end());
        tessel.commands.reachable = line.reachable;
        tessel.terminalAnswers.assign(line.terminal.begin(), line.terminal.end());
        // Adds standard error to the failure message, since a wrong status is mostly explained by
        // what the command complained of.
        EXPECT_EQ(tessel.run(line.words), line.status) << line.name << "\nstderr: " << tessel.err();
        EXPECT_EQ(tessel.out(), line.out) << line.name;
        // Puts back the last line end that the cases leave out, so "a" in a table stands for
        // "a\n", and a message without its line end fails.
        EXPECT_EQ(tessel.err(), line.err.empty() ? "" : line.err + "\n") << line.name;
        EXPECT_EQ(tessel.commandUrls(), line.commands) << line.name;
    }
}

// The accepted line goes to standard error and -q drops it; with --json the result moves to
// standard output and the line is gone. A host name is refused with 64 although the scripted page
// would have accepted the login, so the address check does not wait for the box.
TEST(TesselLogin, ExitsWithTheVerdictOfTheStatePageRead) {
    const std::vector<std::string> login{"login", Box};
    ExpectRuns({
        {.name = "accepted", .words = login, .pages = {Keeper}, .err = Box + ": login accepted"},
        {.name = "accepted, quiet", .words = {"login", Box, "-q"}, .pages = {Keeper}},
        {.name = "accepted, as JSON",
         .words = {"login", Box, "--json"},
         .pages = {Keeper},
         .out = "{\"address\":\"" + Box + "\",\"user\":\"admin\",\"login\":\"accepted\"}\n"},
        {.name = "refused", .words = login, .pages = {LoginRefused}, .status = 1, .err = RefusedText},
        {.name = "another status",
         .words = login,
         .pages = {NotFound},
         .status = 2,
         .err = Box + ": the box answered with an unexpected status"},
        {.name = "no answer", .words = login, .pages = {Silence}, .status = 3, .err = NoAnswerText},
        {.name = "cut off",
         .words = login,
         .pages = {CutOff},
         .status = 3,
         .err = Box + ": the box's answer was cut off"},
        {.name = "no dotted address",
         .words = {"login", "box.local"},
         .pages = {Keeper},
         .status = 64,
         .err = "tessel login: not a dotted IPv4 address nor a box of the config file: box.local\nRun with "
                "--help "
                "for more information."},
    });
}

// Keys come out in the order asked for, or in page order when none is named. A key the program
// knows but the page lacks gives 2, and the keys found are still printed. A key that neither knows
// gives 64 and prints nothing, not even the good host_name beside it. dhcps_wins shows that the
// page alone can make a key valid.
TEST(TesselState, PrintsTheKeysAskedForAndTellsTheMissingOnes) {
    ExpectRuns({
        {.name = "keys",
         .words = {"state", Box, "host_name", "ip_type"},
         .pages = {Keeper},
         .out = "host_name=KEEPER\nip_type=DHCP CLIENT\n"},
        {.name = "every key",
         .words = {"state", Box},
         .pages = {Keeper},
         .out = "ip_type=DHCP CLIENT\nhost_name=KEEPER\ngroup_name=WORKGROUP\n"},
        {.name = "json",
         .words = {"state", Box, "host_name", "ip_type", "--json"},
         .pages = {Keeper},
         .out = "{\"host_name\":\"KEEPER\",\"ip_type\":\"DHCP CLIENT\"}\n"},
        {.name = "one key missing",
         .words = {"state", Box, "host_name", "sdns"},
         .pages = {Keeper},
         .status = 2,
         .out = "host_name=KEEPER\n",
         .err = Box + ": the state page lacks sdns"},
        {.name = "every key missing",
         .words = {"state", Box, "sdns"},
         .pages = {Keeper},
         .status = 2,
         .err = Box + ": the state page lacks sdns"},
        {.name = "a key neither the page nor tessel knows",
         .words = {"state", Box, "host_name", "hostname"},
         .pages = {Keeper},
         .status = 64,
         .err = Box + ": no key hostname on the state page, nor is it one tessel knows"},
        {.name = "a key of this box that tessel does not know",
         .words = {"state", Box, "dhcps_wins"},
         .pages = {StatePage({{"dhcps_wins", "10.0.0.1"}})},
         .out = "dhcps_wins=10.0.0.1\n"},
        {.name = "refused",
         .words = {"state", Box, "host_name", "--json"},
         .pages = {LoginRefused},
         .status = 1,
         .err = RefusedText},
        {.name = "no answer", .words = {"state", Box}, .status = 3, .err = NoAnswerText},
    });
}

// A read of several quick tries that together take over a second shows the wait line, as one
// long try does: a box that is not there fails each try within the connect time-out.
TEST(TesselWaitLine, StandsForEveryReadOverASecond) {
    using namespace std::chrono_literals;
    // Both commands read through the same slow fetcher but word their wait line differently, so
    // each row brings its own text.
    const struct {
        const char* name;
        std::vector<std::string> words;
        std::string line;
    } cases[] = {
        {"state", {"state", Box, "host_name"}, "waiting for " + Box + ": state page"},
        {"login", {"login", Box}, "waiting for " + Box + ": login"},
    };
    for (const auto& [name, words, line] : cases) {
        // Neither command sends anything to the box, so this only fills the constructor's second
        // place. It is declared before the ScriptedTessel and so outlives it.
        ScriptedTransport unused;
        // One try takes 300 ms, well under a second, so the wait line can come only from the sum
        // of the tries: three make 900 ms, the fourth brings them to 1200 ms. A shorter sleep or
        // fewer tries would leave the line out and fail the test.
        const PageFetcher slowSilence = [](const DeviceCredentials&, const std::string&) {
            std::this_thread::sleep_for(300ms);
            return Silence;
        };
        ScriptedTessel tessel(slowSilence, unused);
        // The wait line is for a person watching, so the run has to believe that its standard
        // error is a terminal. The line is then looked for in the real standard error of the
        // process, which is why that is captured, and not in tessel.err().
        tessel.errIsTerminal = true;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(tessel.run(words), 3) << name;
        // Ends the capture and must come in each round: GoogleTest allows one capture of standard
        // error at a time, so the next round could not start its own.
        const std::string terminal = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(terminal.find(line), std::string::npos) << name << ": " << terminal;
        // "\r" goes back to the start of the line and "\033[K" erases to its end. Asking for it at
        // the very end shows that nothing was written after the line was wiped.
        EXPECT_TRUE(terminal.ends_with("\r\033[K")) << name << ": the line is erased";
    }
}

// As text and plain rows the folder and account lists are the names the console shows, a line or
// a row each; the box's HTML only with --raw.
TEST(TesselState, PrintsFolderAndAccountListsAsNamesUnlessRaw) {
    // An account is one option whose text holds name, password, access and status, parted by runs
    // of &nbsp;. The option's value, 2 here, is the number by which commands address the account,
    // not its name.
    const std::string account =
        "<option value=\"2\">bob&nbsp;&nbsp;Pw9&nbsp;&nbsp;Read only&nbsp;&nbsp;Enable&nbsp;</option>";
    const std::string folders = Options({"music", "PUBLIC"});
    // Two values are there for their edges: allow_share is empty, and the label in ftps_share_list
    // ends with a blank that has to be dropped when the name is shown.
    const HttpReply page = StatePage({{"host_name", "NAS"},
                                      {"share_list", folders},
                                      {"allow_share", ""},
                                      {"ftps_share_list", "<option value=\"music\">music </option>"},
                                      {"ftp_ac_list", account},
                                      {"lang_list", "English#Deutsch"}});
    // Named one by one and in page order, so the expected texts can follow the page from top to
    // bottom.
    const std::vector<std::string> keys{"host_name",       "share_list",  "allow_share",
                                        "ftps_share_list", "ftp_ac_list", "lang_list"};
    // Puts the options behind the keys, so the cases differ only in their form of output:
    // state({"--raw"}) is the state command, the address, the six keys and then --raw.
    const auto state = [&](std::vector<std::string> options) {
        std::vector<std::string> words{"state", Box};
        words.insert(words.end(), keys.begin(), keys.end());
        words.insert(words.end(), options.begin(), options.end());
        return words;
    };
    // In text a list puts its names on indented lines below its key; in plain rows the key is
    // repeated, so share_list takes two rows. The empty allow_share keeps its line or row, so a
    // reader can tell an empty list from a missing key. The language list stays as the page sends
    // it in these forms. --raw gives back the markup, but with the password still masked.
    ExpectRuns({
        {.name = "text",
         .words = state({}),
         .pages = {page},
         .out = "host_name=NAS\nshare_list=\n  music\n  PUBLIC\nallow_share=\nftps_share_list=\n  music\n"
                "ftp_ac_list=\n  bob\nlang_list=English#Deutsch\n"},
        {.name = "plain",
         .words = state({"--plain"}),
         .pages = {page},
         .out =
             "host_name\tNAS\nshare_list\tmusic\nshare_list\tPUBLIC\nallow_share\t\nftps_share_list\tmusic\n"
             "ftp_ac_list\tbob\nlang_list\tEnglish#Deutsch\n"},
        {.name = "raw text",
         .words = state({"--raw"}),
         .pages = {page},
         .out =
             "host_name=NAS\nshare_list=" + folders +
             "\nallow_share=\nftps_share_list=<option value=\"music\">music </option>\nftp_ac_list=" +
             "<option value=\"2\">bob&nbsp;&nbsp;***&nbsp;&nbsp;Read only&nbsp;&nbsp;Enable&nbsp;</option>" +
             "\nlang_list=English#Deutsch\n"},
    });
    // Run on its own because only the status matters here, while ExpectRuns would also demand the
    // exact words of the refusal.
    ScriptedTessel json({page});
    EXPECT_EQ(json.run(state({"--raw", "--json"})), 64) << "--raw is for text and plain rows";
}

// Whatever account list a box sends, none of its passwords is printed unless asked for. Each list
// holds the password "Pw9" where the console reads one (or its cut-off place), and nowhere else.
TEST(TesselState, PrintsNoPasswordOfTheBoxUnlessAsked) {
    // Wider than the gap of two entities in the other tests, so finding the password must not
    // depend on how many entities stand between the fields.
    const std::string gap = "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;";
    const std::string bob =
        "<option value=\"2\">bob" + gap + "Pw9" + gap + "Read only" + gap + "Enable&nbsp;</option>";
    // Pairs each list with the text it must become when masked. What is no password must come
    // through untouched: the option without entities, the words in the <b> tag although an entity
    // parts them, and "Read only" after an empty password, where two gaps run together and a
    // careless count of fields would mask the access instead. Where the list breaks off, what
    // stands in the password's place is still masked.
    const struct {
        const char* name;
        std::string list;
        std::string masked;
    } cases[] = {
        {"an option without entities before an account", "<option value=\"1\">plain</option>" + bob,
         "<option value=\"1\">plain</option><option value=\"2\">bob" + gap + "***" + gap + "Read only" + gap +
             "Enable&nbsp;</option>"},
        {"an empty password",
         "<option value=\"3\">anna" + gap + gap + "Read only" + gap + "Enable&nbsp;</option>",
         "<option value=\"3\">anna" + gap + gap + "Read only" + gap + "Enable&nbsp;</option>"},
        {"an option without its end", "<option value=\"4\">gus" + gap + "Pw9" + gap + "Read only",
         "<option value=\"4\">gus" + gap + "***" + gap + "Read only"},
        {"a cut-off password", "<option value=\"5\">gus&nbsp;Pw9", "<option value=\"5\">gus&nbsp;***"},
        {"a tag with entities before the first option", "<b title=\"x\">note&nbsp;here</b>" + bob,
         "<b title=\"x\">note&nbsp;here</b><option value=\"2\">bob" + gap + "***" + gap + "Read only" + gap +
             "Enable&nbsp;</option>"},
    };
    for (const auto& [name, list, masked] : cases) {
        // The second secret, ftps_account_passwd, is a plain value and not a list, so masking has
        // to work by key as well as inside the account list.
        const HttpReply page =
            StatePage({{"host_name", "NAS"}, {"ftp_ac_list", list}, {"ftps_account_passwd", "Pw9"}});
        // The two texts differ only where a password stands, so the pair shows that masking
        // changes nothing else and that --show-secrets brings back the page's own text.
        const std::string listed = "host_name=NAS\nftp_ac_list=" + masked + "\nftps_account_passwd=***\n";
        const std::string shown = "host_name=NAS\nftp_ac_list=" + list + "\nftps_account_passwd=Pw9\n";
        ExpectRuns({
            {.name = name, .words = {"state", Box, "--raw"}, .pages = {page}, .out = listed},
            {.name = name, .words = {"state", Box, "--raw", "--show-secrets"}, .pages = {page}, .out = shown},
        });
        // Without --raw the account list is reduced to names, so even with --show-secrets its
        // password has no place in the text. The first and the last find being the same spot means
        // that "Pw9" does not occur twice.
        ScriptedTessel names({page});
        EXPECT_EQ(names.run({"state", Box, "--show-secrets"}), 0) << name;
        EXPECT_EQ(names.out().find("Pw9"), names.out().rfind("Pw9")) << name << ": only ftps_account_passwd";
        // The JSON form takes the account list apart into fields, a path of its own, so it is
        // checked for each of these lists too, broken ones included.
        ScriptedTessel json({page});
        EXPECT_EQ(json.run({"state", Box, "--json"}), 0) << name;
        EXPECT_EQ(json.out().find("Pw9"), std::string::npos) << name;
    }
}

// The lists of the state page as the console shows them: arrays in JSON, with the account list's
// passwords masked unless asked; in --plain every value on its row, tabs and line ends escaped.
TEST(TesselState, PrintsTheListsAsArraysAndPlainRowsEscaped) {
    const std::string account =
        "<option value=\"2\">bob&nbsp;&nbsp;Pw9&nbsp;&nbsp;Read only&nbsp;&nbsp;Enable&nbsp;</option>";
    // The tab in host_name and the line ends in disk_scan are there to be escaped: printed as they
    // are, they would add a column or a row to the plain output.
    const HttpReply page = StatePage({{"host_name", "NAS\tONE"},
                                      {"share_list", Options({"music", "PUBLIC"})},
                                      {"allow_share", Options({"PUBLIC"})},
                                      {"ftps_dir_list", Options({"music"})},
                                      {"ftps_share_list", "<option value=\"music\">music </option>"},
                                      {"ftp_ac_list", account},
                                      {"lang_list", "English#Deutsch"},
                                      {"disk_scan", "Scanning\nNo errors\n"},
                                      {"ftps_account_passwd", "Pw9"}});
    // Folder lists become arrays of objects, not of bare strings. The blank after music in
    // ftps_share_list is gone here as well.
    const std::string folders =
        "\"share_list\":[{\"name\":\"music\"},{\"name\":\"PUBLIC\"}],"
        "\"allow_share\":[{\"name\":\"PUBLIC\"}],\"ftps_dir_list\":[{\"name\":\"music\"}],"
        "\"ftps_share_list\":[{\"name\":\"music\"}]";
    // The index is the number that set-language takes, counted from 0.
    const std::string languages =
        "\"lang_list\":[{\"index\":0,\"name\":\"English\"},{\"index\":1,\"name\":\"Deutsch\"}]";
    // The line end after the last message closes it and does not start another, so the two lines
    // give two entries and no empty third one.
    const std::string scan = "\"disk_scan\":[\"Scanning\",\"No errors\"]";
    // Takes the password as a parameter so that the masked and the open form share one text:
    // accounts("***") and accounts("Pw9") differ in nothing else.
    const auto accounts = [](const std::string& password) {
        return "\"ftp_ac_list\":[{\"name\":\"bob\",\"password\":\"" + password +
               "\",\"access\":\"Read only\",\"status\":\"Enable\"}]";
    };
    // The whole object in page order. One argument fills both places that hold a secret, so a run
    // that masks one and shows the other fails. The tab in host_name appears as the two characters
    // \t, as JSON requires.
    const auto whole = [&](const std::string& password) {
        return "{\"host_name\":\"NAS\\tONE\"," + folders + "," + accounts(password) + "," + languages + "," +
               scan + ",\"ftps_account_passwd\":\"" + password + "\"}\n";
    };
    // In the plain case the scan text stays on one row: both of its line ends, the last one too,
    // are written as a backslash and an n. Asking for --json and --plain together is a usage
    // error, 64, and not a choice of one over the other.
    ExpectRuns({
        {.name = "json", .words = {"state", Box, "--json"}, .pages = {page}, .out = whole("***")},
        {.name = "json with secrets",
         .words = {"state", Box, "--json", "--show-secrets"},
         .pages = {page},
         .out = whole("Pw9")},
        {.name = "json of the keys asked for",
         .words = {"state", Box, "lang_list", "ftp_ac_list", "--json"},
         .pages = {page},
         .out = "{" + languages + "," + accounts("***") + "}\n"},
        {.name = "plain",
         .words = {"state", Box, "host_name", "disk_scan", "ftps_account_passwd", "--plain"},
         .pages = {page},
         .out = "host_name\tNAS\\tONE\ndisk_scan\tScanning\\nNo errors\\n\nftps_account_passwd\t***\n"},
        {.name = "json and plain at once",
         .words = {"state", Box, "--json", "--plain"},
         .pages = {page},
         .status = 64,
         .err = "tessel state: --json excludes --plain\nRun with --help for more information."},
    });
}

// The zone set-time sends is a listed one or the box's own: at the edges of the list and of int, a
// typed zone outside the list is refused before the box, and a box's zone outside it goes back to
// the box as it came.
TEST(TesselSetTime, RefusesTypedZonesOutsideTheListAndKeepsTheBoxs) {
    // The expected text for typed zones outside the list, whether they are one step past it or too
    // long for an int: a number too large to hold is treated as out of range, not as another kind
    // of mistake.
    const std::string zoneRefused = "tessel set-time: the zone is a number of hours from -12 to 12\nRun with "
                                    "--help for more information.";
    // Cuts the zone parameter out of the one command sent. It takes the text up to the end of the
    // URL, so it relies on the zone being the last parameter. If the parameter is missing, npos +
    // 1 wraps to 0 and the whole URL comes back, which fails the comparison and shows what was
    // sent. Any number of commands but one gives "no command".
    const auto sentZone = [](const ScriptedTessel& tessel) {
        const std::vector<std::string> urls = tessel.commandUrls();
        return urls.size() == 1 ? urls[0].substr(urls[0].rfind("&sntp_timezone=") + 1) : "no command";
    };
    // Typed zones stop at the edges: 12 goes out, 13 is refused with 64. The same 13 read from the
    // box goes back unchanged, since refusing it would stop a user who only wants SNTP off. The
    // value 2147483636 tests the arithmetic: 12 more is 2147483648, one past the largest 32-bit
    // int, so a check that first adds 12 would wrap there. Digits from the box that fit no int end
    // with 70, as they are no mistake of the user.
    const struct {
        const char* name;
        // The page calls this value sntp_zone while the command's parameter is sntp_timezone, so
        // the two names in this test are not interchangeable.
        std::string boxZone;
        // "--sntp off" gives the command something to change without naming a zone, which makes it
        // fall back on the box's zone.
        std::vector<std::string> options;
        int status;
        std::string zoneSent; // the zone parameter of the one command, or "no command"
        std::string err;
    } cases[] = {
        {"typed first zone", "0", {"--zone", "-12"}, 0, "sntp_timezone=-12", ""},
        {"typed last zone", "0", {"--zone", "12"}, 0, "sntp_timezone=12", ""},
        {"typed 13", "0", {"--zone", "13"}, 64, "no command", zoneRefused},
        {"typed -13", "0", {"--zone", "-13"}, 64, "no command", zoneRefused},
        {"typed largest int", "0", {"--zone", "2147483647"}, 64, "no command", zoneRefused},
        {"typed first int that overflowed the shift",
         "0",
         {"--zone", "2147483636"},
         64,
         "no command",
         zoneRefused},
        {"typed smallest int", "0", {"--zone", "-2147483648"}, 64, "no command", zoneRefused},
        {"typed digits past int", "0", {"--zone", "99999999999999999999"}, 64, "no command", zoneRefused},
        {"typed digits past int, negative",
         "0",
         {"--zone", "-99999999999999999999"},
         64,
         "no command",
         zoneRefused},
        {"box's first zone kept", "-12", {"--sntp", "off"}, 0, "sntp_timezone=-12", ""},
        {"box's last zone kept", "12", {"--sntp", "off"}, 0, "sntp_timezone=12", ""},
        {"box's 13 kept", "13", {"--sntp", "off"}, 0, "sntp_timezone=13", ""},
        {"box's -13 kept", "-13", {"--sntp", "off"}, 0, "sntp_timezone=-13", ""},
        {"box's largest int kept", "2147483647", {"--sntp", "off"}, 0, "sntp_timezone=2147483647", ""},
        {"box's smallest int kept", "-2147483648", {"--sntp", "off"}, 0, "sntp_timezone=-2147483648", ""},
        {"box's zone replaced by a typed one", "2147483647", {"--zone", "3"}, 0, "sntp_timezone=3", ""},
        {"box's digits past int refused",
         "99999999999999999999",
         {"--sntp", "off"},
         70,
         "no command",
         "tessel set-time: '99999999999999999999' is not a valid integer value"},
    };
    for (const auto& [name, boxZone, options, status, zoneSent, err] : cases) {
        ScriptedTessel tessel({StatePage({{"sntp_timeserver", "0"}, {"sntp_zone", boxZone}})});
        std::vector<std::string> words{"set-time", Box};
        words.insert(words.end(), options.begin(), options.end());
        EXPECT_EQ(tessel.run(words), status) << name << "\nstderr: " << tessel.err();
        // Checked beside the status because a refusal must also keep the command from going out:
        // "no command" stands in each row that does not end with 0.
        EXPECT_EQ(sentZone(tessel), zoneSent) << name;
        EXPECT_EQ(tessel.err(), err.empty() ? "" : err + "\n") << name;
    }
}

// After a command that the box took, the state page is read again and the keys concerned are
// printed from it, not from what was typed. The failing cases script the same renamed page, so
// their empty output proves that nothing was shown as done. How far the request got decides the
// status: 3 if no connection was made, 7 if it was cut after sending or the box was gone
// afterwards.
TEST(TesselSetCommands, ShowTheReloadedKeysOnlyOnceTheBoxTookTheCommand) {
    const std::vector<std::string> setNames{"set-names", Box, "NEWHOST", "NEWGROUP"};
    // Stands in the failing cases as well, since the request did go out there; it is the answer
    // that differs. A run that skipped the command would fail on this.
    const std::string identity = Url(IdentityCommand("NEWHOST", "NEWGROUP"));
    // Number 1 is Deutsch in the Languages page, which already reports it as the default, as a box
    // would after the change.
    const std::string language = Url(LanguageCommand(1));
    // The success text goes to standard error, so it does not mix with the keys on standard
    // output, and -q drops the text but not the keys. A command that was taken but whose page
    // cannot be read back ends with 3, the status of the read.
    ExpectRuns({
        {.name = "taken",
         .words = setNames,
         .pages = {Renamed},
         .out = "host_name=NEWHOST\ngroup_name=NEWGROUP\n",
         .commands = {identity}},
        {.name = "failure page",
         .words = setNames,
         .pages = {Renamed},
         .replies = {RedirectedToFailure},
         .status = 1,
         .err = FailurePageText,
         .commands = {identity}},
        {.name = "login refused",
         .words = setNames,
         .pages = {Renamed},
         .replies = {Unauthorized},
         .status = 1,
         .err = RefusedText,
         .commands = {identity}},
        {.name = "no connection",
         .words = setNames,
         .pages = {Renamed},
         .replies = {NoConnection},
         .status = 3,
         .err = NoAnswerText,
         .commands = {identity}},
        // The request went out: the box may have taken it, and tessel must not say it did not.
        {.name = "answer cut before it came",
         .words = setNames,
         .pages = {Renamed},
         .replies = {CutBeforeAnswer},
         .status = 7,
         .err = UnconfirmedText,
         .commands = {identity}},
        {.name = "taken, then the box was gone",
         .words = setNames,
         .pages = {Renamed},
         .replies = {Redirected},
         .reachable = false,
         .status = 7,
         .err = "Connect: Connection Fail\nConnect: The command was sent, but the device did not confirm it. "
                "Check "
                "its settings before sending it again.",
         .commands = {identity}},
        {.name = "taken, its page not read back",
         .words = setNames,
         .pages = {Silence},
         .status = 3,
         .err = NoAnswerText,
         .commands = {identity}},
        {.name = "the success text once taken",
         .words = {"set-language", Box, "1"},
         .pages = {Languages},
         .out = "default_lang=1\nlang_list=English#Deutsch\n",
         .err = "Language: Please restart system to apply changes!",
         .commands = {language}},
        {.name = "no success text with --quiet",
         .words = {"set-language", Box, "1", "-q"},
         .pages = {Languages},
         .out = "default_lang=1\nlang_list=English#Deutsch\n",
         .commands = {language}},
        {.name = "no success text when refused",
         .words = {"set-language", Box, "1"},
         .pages = {Languages},
         .replies = {Unauthorized},
         .status = 1,
         .err = RefusedText,
         .commands = {language}},
    });
}

// A question that was answered with no and one that could not be asked both end with 6 and send
// nothing. The second also says what to give instead, so a script that lacks --yes stops with a
// reason.
TEST(TesselRestart, AsksFirstUnlessToldYes) {
    const std::string reboot = Url(RebootCommand());
    // A reset is two commands in a fixed order: the default settings first, then the reboot. If
    // the box refuses the first, the second must not follow, so that case expects this URL alone.
    const std::string defaults = Url(FactoryDefaultsCommand());
    // In the --wait case the first read meets silence and the second gets a page, which is the
    // sign that the box went down and came back. Only then is the message printed. The other
    // reboots leave the pages at silence and still succeed, as they do not wait for the box.
    ExpectRuns({
        {.name = "reboot --yes", .words = {"reboot", Box, "--yes"}, .commands = {reboot}},
        {.name = "reboot confirmed", .words = {"reboot", Box}, .terminal = {"y"}, .commands = {reboot}},
        {.name = "reboot declined", .words = {"reboot", Box}, .terminal = {"n"}, .status = 6},
        {.name = "reboot without a terminal",
         .words = {"reboot", Box},
         .status = 6,
         .err = "no terminal to ask \"Reboot " + Box + "? All open connections will reset.\" on; give --yes"},
        {.name = "reboot refused",
         .words = {"reboot", Box, "--yes"},
         .replies = {Unauthorized},
         .status = 1,
         .err = RefusedText,
         .commands = {reboot}},
        {.name = "reboot unanswered",
         .words = {"reboot", Box, "--yes"},
         .replies = {NoConnection},
         .status = 3,
         .err = NoAnswerText,
         .commands = {reboot}},
        {.name = "reset --yes", .words = {"reset", Box, "--yes"}, .commands = {defaults, reboot}},
        {.name = "reset declined", .words = {"reset", Box}, .terminal = {"no"}, .status = 6},
        {.name = "reset refused: no reboot follows",
         .words = {"reset", Box, "--yes"},
         .replies = {RedirectedToFailure},
         .status = 1,
         .err = FailurePageText,
         .commands = {defaults}},
        {.name = "reboot --wait: quiet, then back",
         .words = {"reboot", Box, "--yes", "--wait"},
         .pages = {Silence, Keeper},
         .err = "The box answers again.",
         .commands = {reboot}},
    });
}

// The refused and unanswered cases expect an empty standard output even with --json: an empty
// array there would tell a script that the box has no folders.
TEST(TesselListings, PrintTheBoxsListsOrNothingAtAll) {
    // Has no keys for anonymous access, which must then read as disabled and not read-only. The
    // port is text on the page but a number in the JSON. With an empty account list there is no
    // account to select, so no command is expected.
    const HttpReply ftp = StatePage({{"ftps_status", "ENABLE"},
                                     {"ftps_port", "21"},
                                     {"ftps_dir_list", "<option value=\"music\">music</option>"},
                                     {"ftps_home_def", "music"},
                                     {"ftp_ac_list", ""}});
    // In the text form only a shared folder gets a second column, so music stands alone on its
    // line, while the JSON names the state of both. The 30 minutes come from the page value with
    // its stray quote and semicolon.
    ExpectRuns({
        {.name = "folders",
         .words = {"folder", "list", Box},
         .pages = {Folders},
         .out = "music\nPUBLIC\tshared\n"},
        {.name = "folders, json",
         .words = {"folder", "list", Box, "--json"},
         .pages = {Folders},
         .out = "[{\"name\":\"music\",\"shared\":false},\n {\"name\":\"PUBLIC\",\"shared\":true}]\n"},
        {.name = "folders refused",
         .words = {"folder", "list", Box, "--json"},
         .pages = {LoginRefused},
         .status = 1,
         .err = RefusedText},
        {.name = "disk",
         .words = {"disk", "show", Box},
         .pages = {Folders},
         .out = "sleep time: 30 min\nscan messages to clear: no\n"},
        {.name = "disk, json",
         .words = {"disk", "show", Box, "--json"},
         .pages = {Folders},
         .out = "{\"sleep_minutes\":30,\"scan_messages\":false,\"scan_result\":[]}\n"},
        {.name = "disk unanswered", .words = {"disk", "show", Box}, .status = 3, .err = NoAnswerText},
        {.name = "ftp, json",
         .words = {"ftp", "show", Box, "--json"},
         .pages = {ftp},
         .out = "{\"server\":{\"enabled\":true,\"port\":21},\"anonymous\":{\"enabled\":false,"
                "\"read_only\":false,\"home\":\"music\"},\"accounts\":[]}\n"},
        {.name = "ftp cut off",
         .words = {"ftp", "show", Box},
         .pages = {CutOff},
         .status = 3,
         .err = Box + ": the box's answer was cut off"},
    });
}

// Each command that reports something prints one JSON value, or --plain rows, on standard output;
// a command that failed prints nothing there.
TEST(TesselOutputForms, PrintOneJsonValueOrPlainRowsAndNothingOnFailure) {
    const std::string identity = Url(IdentityCommand("NEWHOST", "NEWGROUP"));
    // The page tells the folders and the rights of the selected account alone, so showing accounts
    // in full means selecting them first. That is why a command that only shows something has a
    // command URL in its expectations.
    const std::string selectBob = Url(SelectFtpAccountCommand("2"));
    // This is the page as it looks once bob is selected: ftps_account names him, ftps_att and
    // ftps_share_list describe him. The same page serves the reads before and after the selection.
    const HttpReply ftp = StatePage(
        {{"ftps_status", "ENABLE"},
         {"ftps_port", "21"},
         {"ftps_dir_list", Options({"music", "PUBLIC"})},
         {"ftps_home_def", "music"},
         {"ftp_ac_list",
          "<option value=\"2\">bob&nbsp;&nbsp;Pw9&nbsp;&nbsp;Read only&nbsp;&nbsp;Enable&nbsp;</option>"},
         {"ftps_account", "bob"},
         {"ftps_att", "checked"},
         {"ftps_share_list",
          "<option value=\"music\">music </option><option value=\"PUBLIC\">PUBLIC </option>"}});
    // The same page with another account selected, as if the box had ignored the command. The
    // account list still holds bob, so the row can be printed, but rights and folders belong to
    // ann and must not be passed off as his.
    HttpReply otherSelected = ftp;
    // Searches for the name with its quotes, five characters, because in the account list bob
    // stands between '>' and '&' and must stay. If the page were no longer written this way, find
    // would give npos and replace would throw, so the test cannot go on with an unchanged page.
    otherSelected.Body.replace(otherSelected.Body.find("\"bob\""), 5, "\"ann\"");
    // Has no sleep value, which reads as 0 minutes, and a tab inside a message, which has to be
    // escaped in plain rows and in JSON alike.
    const HttpReply scanOver = StatePage({{"disk_scan", "Checked\tall\nNo errors\n"}});
    // The plain forms fill columns that the text form leaves out: music is marked unshared. For
    // bob the access column says read-only, but "unread" when the box selected someone else,
    // although the list itself still says "Read only": the column comes from the selected
    // account's own values. That run prints its row and still ends with 1. A scan with --json but
    // without --follow is refused before it starts, as it would have no result to print.
    ExpectRuns({
        {.name = "login, json",
         .words = {"login", Box, "--user", "bob", "--json"},
         .pages = {Keeper},
         .out = "{\"address\":\"" + Box + "\",\"user\":\"bob\",\"login\":\"accepted\"}\n"},
        {.name = "login refused, json",
         .words = {"login", Box, "--json"},
         .pages = {LoginRefused},
         .status = 1,
         .err = RefusedText},
        {.name = "set-names, json",
         .words = {"set-names", Box, "NEWHOST", "NEWGROUP", "--json"},
         .pages = {Renamed},
         .out = "{\"host_name\":\"NEWHOST\",\"group_name\":\"NEWGROUP\"}\n",
         .commands = {identity}},
        {.name = "set-names, plain",
         .words = {"set-names", Box, "NEWHOST", "NEWGROUP", "--plain"},
         .pages = {Renamed},
         .out = "host_name\tNEWHOST\ngroup_name\tNEWGROUP\n",
         .commands = {identity}},
        {.name = "set-names refused, json",
         .words = {"set-names", Box, "NEWHOST", "NEWGROUP", "--json"},
         .pages = {Renamed},
         .replies = {RedirectedToFailure},
         .status = 1,
         .err = FailurePageText,
         .commands = {identity}},
        {.name = "set-language, json: the languages as an array",
         .words = {"set-language", Box, "1", "--json"},
         .pages = {StatePage({{"default_lang", "1"}, {"lang_list", "English#Deutsch"}})},
         .out = "{\"default_lang\":\"1\",\"lang_list\":[{\"index\":0,\"name\":\"English\"},{\"index\":1,"
                "\"name\":"
                "\"Deutsch\"}]}\n",
         .err = "Language: Please restart system to apply changes!",
         .commands = {Url(LanguageCommand(1))}},
        {.name = "set-dhcp-server, plain",
         .words = {"set-dhcp-server", Box, "on", "--plain"},
         .pages = {StatePage({{"dhcps_option", "checked"}})},
         .out = "dhcps_option\tchecked\n",
         .commands = {Url(DhcpServerCommand(true))}},
        {.name = "folder list, plain",
         .words = {"folder", "list", Box, "--plain"},
         .pages = {Folders},
         .out = "music\tunshared\nPUBLIC\tshared\n"},
        {.name = "disk show, plain",
         .words = {"disk", "show", Box, "--plain"},
         .pages = {scanOver},
         .out = "sleep_minutes\t0\nscan_messages\tyes\nscan_result\tChecked\\tall\\nNo errors\\n\n"},
        {.name = "disk scan --follow, json",
         .words = {"disk", "scan", Box, "--follow", "--json"},
         .pages = {scanOver},
         .out = "{\"scan_result\":[\"Checked\\tall\",\"No errors\"]}\n",
         .commands = {Url(StartDiskScanCommand())}},
        {.name = "disk scan, json without --follow",
         .words = {"disk", "scan", Box, "--json"},
         .status = 64,
         .err = "tessel disk scan: --json requires --follow\nRun with --help for more information."},
        {.name = "ftp show, plain: the accounts",
         .words = {"ftp", "show", Box, "--plain"},
         .pages = {ftp},
         .out = "bob\t***\tread-only\tEnable\tmusic/PUBLIC\n",
         .commands = {selectBob}},
        {.name = "ftp show, plain, secrets",
         .words = {"ftp", "show", Box, "--plain", "--show-secrets"},
         .pages = {ftp},
         .out = "bob\tPw9\tread-only\tEnable\tmusic/PUBLIC\n",
         .commands = {selectBob}},
        {.name = "ftp show, plain: an account the box did not select",
         .words = {"ftp", "show", Box, "--plain"},
         .pages = {otherSelected},
         .status = 1,
         .out = "bob\t***\tunread\tEnable\t\n",
         .err = "the box did not select the account \"bob\"",
         .commands = {selectBob}},
    });
}

// Every result code of the drive mapping comes to an exit status of the common table; the message
// names the code, and a mapped drive prints its result.
TEST(TesselMount, ExitsWithTheCommonStatusOfEachResultCode) {
    // Groups the codes by what the user can do: 1 for a refused login, 2 for a share or letter
    // that does not fit, 3 for a busy or absent network, 6 for a cancelled attempt. The last row
    // is a number with no name in the list, and it lands on 70 like the codes that fit no other
    // group.
    const struct {
        uint32_t code;
        int status;
    } cases[] = {
        {DriveResult::AccessDenied, 1},
        {DriveResult::InvalidPassword, 1},
        {DriveResult::BadDeviceType, 2},
        {DriveResult::BadNetName, 2},
        {DriveResult::AlreadyAssigned, 2},
        {DriveResult::BadDevice, 2},
        {DriveResult::DeviceAlreadyRemembered, 2},
        {DriveResult::ExtendedError, 2},
        {DriveResult::Busy, 3},
        {DriveResult::NoNetwork, 3},
        {DriveResult::Cancelled, 6},
        {DriveResult::NoNetOrBadPath, 70},
        {DriveResult::BadProvider, 70},
        {DriveResult::CannotOpenProfile, 70},
        {DriveResult::BadProfile, 70},
        {4242, 70},
    };
    // In memory this is two backslashes, the address, one backslash and the share; the literals
    // double each of them.
    const std::string share = "\\\\" + Box + "\\PUBLIC";
    for (const auto& [code, status] : cases) {
        const std::string name = "code " + std::to_string(code);
        // Built without pages: mapping a drive goes through the drive interface and reads nothing
        // from the box.
        ScriptedTessel tessel;
        tessel.drives.scriptResult(code);
        EXPECT_EQ(tessel.run({"mount", Box, "PUBLIC", "--letter", "w", "--json"}), status) << name;
        // The run asks for --json, so an empty output shows that a failure is told on standard
        // error alone and not as a JSON object with an error code.
        EXPECT_EQ(tessel.out(), "") << name;
        // Compares just the start, so a longer explanation may follow the first line. The number
        // is printed beside the words, which keeps a code without words of its own recognizable.
        EXPECT_TRUE(tessel.err().starts_with(share + ": " + DriveResultMessage(code) + " (code " +
                                             std::to_string(code) + ")\n"))
            << name << "\nstderr: " << tessel.err();
    }
    // The letter is typed in lower case and printed as "W:". In the JSON text each backslash of
    // the share is doubled once more, so its two leading ones appear as four.
    ExpectRuns({
        {.name = "mapped",
         .words = {"mount", Box, "PUBLIC", "--letter", "w"},
         .out = "W: " + share + ": Remote Device Connected\n"},
        {.name = "mapped, json",
         .words = {"mount", Box, "PUBLIC", "--letter", "w", "--json"},
         .out = "{\"drive\":\"W:\",\"share\":\"\\\\\\\\" + Box +
                "\\\\PUBLIC\",\"code\":0,\"result\":\"Remote Device Connected\"}\n"},
    });
}

// Checks of the typed input that need no box: each is refused with the console's words, and
// nothing reaches the box.
// Every value the windows' fields and checks would not let through is refused before anything
// is sent, the value quoted, so that a blank in it shows.
TEST(TesselInput, RefusedInputReachesNoBox) {
    const std::string account =
        "<option value=\"2\">bob&nbsp;&nbsp;Pw9&nbsp;&nbsp;Read only&nbsp;&nbsp;Enable&nbsp;</option>";
    // LONGFOLDER130 has 13 characters, one more than a name may have, and is listed on the box. A
    // refusal of it is then about its length and not about a missing folder. music is on the disk
    // but not in allow_share, which is what the password case for a folder that is not shared
    // needs.
    const HttpReply box = StatePage({{"share_list", Options({"music", "PUBLIC", "LONGFOLDER130"})},
                                     {"allow_share", Options({"PUBLIC"})},
                                     {"lang_list", "English#Deutsch"},
                                     {"sntp_timeserver", "0"},
                                     {"ftps_dir_list", Options({"music", "LONGFOLDER130"})},
                                     {"ftp_ac_list", account}});
    const std::string letters26 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // One character over the limit of 64, so the case tests the edge itself and not just a very
    // long name.
    const std::string server65(65, 's');
    // Thirteen letters, one over the limit of 12 that folder names and passwords share, so it
    // serves for both.
    const std::string thirteen = "ABCDEFGHIJKLM";
    // The texts are compared to the letter, spelling included, because they are the words the
    // console uses. Values are quoted in them, passwords are not: the cases with a password that
    // is too long show the limit alone. Length is counted as typed, so the port 000021 and the
    // sleep time 005 are refused for their zeros although the numbers would fit.
    const struct {
        const char* name;
        std::vector<std::string> words;
        // Filled only for the commands that ask for a password, and with two entries, since a new
        // password is typed twice.
        std::vector<std::string> terminal;
        std::string err;
    } cases[] = {
        {"a host name longer than its field",
         {"set-names", Box, letters26, "WORKGROUP"},
         {},
         "Identification: Host Name takes at most 15 characters: '" + letters26 + "'"},
        {"a group name longer than its field",
         {"set-names", Box, "NAS", "GROUPNAMEOVER15X"},
         {},
         "Identification: Group Name takes at most 15 characters: 'GROUPNAMEOVER15X'"},
        {"a blank in the host name",
         {"set-names", Box, "BAD NAME", "WORKGROUP"},
         {},
         "Identification: Invalid value  Host Name 'BAD NAME'"},
        {"a dot in the group name",
         {"set-names", Box, "NAS", "WORK.GROUP"},
         {},
         "Identification: Invalid value .Group Name 'WORK.GROUP'"},
        {"a digit first",
         {"set-names", Box, "1NAS", "WORKGROUP"},
         {},
         "Identification: First character cannot be a number (0~9)"},
        {"an empty name", {"set-names", Box, "", "WORKGROUP"}, {}, "Identification: Value is empty"},
        {"a day February lacks",
         {"set-time", Box, "--date", "2026/02/31"},
         {},
         "Date and Time: no such date: '2026/02/31'"},
        {"a year of two digits",
         {"set-time", Box, "--date", "26/01/01"},
         {},
         "Date and Time: no such date: '26/01/01'"},
        {"a thirteenth month",
         {"set-time", Box, "--date", "2026/13/01"},
         {},
         "Date and Time: no such date: '2026/13/01'"},
        {"hour 25",
         {"set-time", Box, "--time", "25:00:00"},
         {},
         "Date and Time: no such time of day: '25:00:00'"},
        {"a signed minute",
         {"set-time", Box, "--time", "10:+5:00"},
         {},
         "Date and Time: no such time of day: '10:+5:00'"},
        {"a time server longer than its field",
         {"set-time", Box, "--server", server65},
         {},
         "Date and Time: Time Server takes at most 64 characters: '" + server65 + "'"},
        {"a blank time server",
         {"set-time", Box, "--server", " "},
         {},
         "Date and Time: Time server is empty"},
        {"an address that is not one",
         {"set-ip", Box, "static", "192.168.1.300", "255.255.255.0", "192.168.1.1"},
         {},
         "IP Infomation: the IP address must be four numbers from 0 to 255 separated by dots: "
         "'192.168.1.300'"},
        {"a mask longer than its field",
         {"set-ip", Box, "static", "192.168.1.30", "255.255.255.0000", "192.168.1.1"},
         {},
         "IP Infomation: Subnet Mask takes at most 15 characters: '255.255.255.0000'"},
        {"a password longer than its field",
         {"set-password", Box},
         {thirteen, thirteen},
         "Administration: Password takes at most 12 characters"},
        {"passwords that differ",
         {"set-password", Box},
         {"one", "two"},
         "Administration: New password entries do not match!"},
        {"a language the box does not list",
         {"set-language", Box, "2"},
         {},
         "Language: the box lists 2 languages, 0 to 1, not 2"},
        {"a blank in a new folder",
         {"folder", "create", Box, "two words"},
         {},
         "File Server: Only alpha-numberic characters accepted (a-z, 0-9). ('two words')"},
        {"a new folder of 13 letters",
         {"folder", "create", Box, thirteen},
         {},
         "File Server: Over Maximum (12 characters). ('" + thirteen + "')"},
        {"a new name with a dot",
         {"folder", "rename", Box, "music", "a.b"},
         {},
         "SMB Server: Only English characters or numbers accepted. ('a.b')"},
        {"a folder the box lacks",
         {"folder", "rename", Box, "nothing", "other"},
         {},
         "no folder \"nothing\" in the box's folder list"},
        {"a folder too long to share",
         {"folder", "share", Box, "LONGFOLDER130"},
         {},
         "File Server: Over Maximum (12 characters). ('LONGFOLDER130')"},
        {"a folder that is not shared gets no password",
         {"folder", "password", Box, "music"},
         {"pw", "pw"},
         "no folder \"music\" in the box's sharing list"},
        {"a share password of 13 bytes",
         {"folder", "password", Box, "PUBLIC"},
         {thirteen, thirteen},
         "File Server: Over Maximum (12 characters)."},
        {"a sleep time under five minutes",
         {"disk", "sleep", Box, "4"},
         {},
         "Disk Tools: Invalid Sleep Time ('4')"},
        {"a sleep time longer than its field",
         {"disk", "sleep", Box, "005"},
         {},
         "Disk Tools: Sleep Time takes at most 2 characters: '005'"},
        {"port 1024",
         {"ftp", "server", Box, "--enable", "--port", "1024"},
         {},
         "FTP Configuration: Invalid port number ('1024')"},
        {"a port longer than its field",
         {"ftp", "server", Box, "--enable", "--port", "000021"},
         {},
         "FTP Configuration: Port takes at most 5 characters: '000021'"},
        {"an anonymous home the box lacks",
         {"ftp", "anonymous", Box, "--home", "nothing"},
         {},
         "no folder \"nothing\" on the box"},
        {"a refused account name",
         {"ftp", "account", "add", Box, "b.b"},
         {},
         "FTP Server: Only alpha-numberic characters accepted (a-z, 0-9). ('b.b')"},
        {"an account the box lacks",
         {"ftp", "account", "enable", Box, "nobody"},
         {},
         "no FTP account \"nobody\" on the box"},
        {"an account password of 13 bytes",
         {"ftp", "account", "set", Box, "bob", "--password"},
         {thirteen, thirteen},
         "Modify FTP Account: Over Maximum (12 characters)."},
        {"a folder to give that the box lacks, before the account is selected",
         {"ftp", "account", "folders", Box, "bob", "--add", "nothing"},
         {},
         "no folder \"nothing\" on the box"},
        {"a folder to give too long",
         {"ftp", "account", "folders", Box, "bob", "--add", "LONGFOLDER130"},
         {},
         "Modify FTP Account Folder List: Over Maximum (12 characters). ('LONGFOLDER130')"},
    };
    // The commands field is left at its default, so each case also proves that nothing was sent.
    // Reading is allowed, and the page is scripted because some checks need the box's own lists.
    // The status is 2 throughout, apart from the 64 that misused options get.
    for (const auto& [name, words, terminal, err] : cases) {
        ExpectRuns(
            {{.name = name, .words = words, .pages = {box}, .terminal = terminal, .status = 2, .err = err}});
    }
}

// A question names what it acts on and the box, once the box has it: a folder or an account the
// box lacks is refused before anything is asked.
TEST(TesselConfirmation, NamesWhatItActsOnOnceTheBoxHasIt) {
    // Holds one folder and one account, so MUSIC and anna are missing from otherwise valid lists,
    // and what is left out is the question, not the read.
    const HttpReply box = StatePage(
        {{"share_list", Options({"MEDIA"})},
         {"ftp_ac_list",
          "<option value=\"2\">bob&nbsp;&nbsp;Pw9&nbsp;&nbsp;Read only&nbsp;&nbsp;Enable&nbsp;</option>"}});
    // The prompt ends with "[y/N] " and the blank behind it. The message for a missing terminal
    // quotes the question without that tail.
    const std::string deleteMedia = "Delete folder MEDIA on " + Box + " and everything in it? [y/N] ";
    const std::string deleteBob = "Delete FTP account bob on " + Box + "? [y/N] ";
    // This test has its own loop because ExpectRuns does not look at prompts. A missing folder has
    // a "y" waiting, so its empty prompt list proves that the question was not put, rather than
    // that nobody could answer. bob is deleted by his number "2", taken from the list and not from
    // the typed name.
    const struct {
        const char* name;
        std::vector<std::string> words;
        // A deque, since it is assigned as a whole to terminalAnswers.
        std::deque<std::string> terminal;
        int status;
        std::vector<std::string> prompts;
        std::vector<std::string> commands;
        // Written with its line end here, unlike the err of a CommandCase, because the loop
        // compares it as it stands.
        std::string err;
    } cases[] = {
        {"folder delete confirmed",
         {"folder", "delete", Box, "MEDIA"},
         {"y"},
         0,
         {deleteMedia},
         {Url(DeleteFolderCommand("MEDIA", FileServerCommandPage))},
         ""},
        {"folder delete declined", {"folder", "delete", Box, "MEDIA"}, {"n"}, 6, {deleteMedia}, {}, ""},
        {"an unknown folder is not asked about",
         {"folder", "delete", Box, "MUSIC"},
         {"y"},
         2,
         {},
         {},
         "no folder \"MUSIC\" in the box's folder list\n"},
        {"folder delete without a terminal",
         {"folder", "delete", Box, "MEDIA"},
         {},
         6,
         {},
         {},
         "no terminal to ask \"Delete folder MEDIA on " + Box + " and everything in it?\" on; give --yes\n"},
        {"account delete confirmed",
         {"ftp", "account", "delete", Box, "bob"},
         {"yes"},
         0,
         {deleteBob},
         {Url(DeleteFtpAccountCommand("2"))},
         ""},
        {"an unknown account is not asked about",
         {"ftp", "account", "delete", Box, "anna"},
         {"y"},
         2,
         {},
         {},
         "no FTP account \"anna\" on the box\n"},
        {"disk format names the box",
         {"disk", "format", Box},
         {"n"},
         6,
         {"Format the disk of " + Box + ", erasing all data on it? [y/N] "},
         {},
         ""},
        {"reset names the box",
         {"reset", Box},
         {"n"},
         6,
         {"Restore the default settings of " + Box + " and reboot it? [y/N] "},
         {},
         ""},
    };
    for (const auto& line : cases) {
        ScriptedTessel tessel({box});
        tessel.terminalAnswers = line.terminal;
        EXPECT_EQ(tessel.run(line.words), line.status) << line.name << "\n" << tessel.err();
        // Compares the whole list, so a question put twice fails as much as one left out.
        EXPECT_EQ(tessel.prompts, line.prompts) << line.name;
        EXPECT_EQ(tessel.commandUrls(), line.commands) << line.name;
        EXPECT_EQ(tessel.err(), line.err) << line.name;
    }
}

// Mistakes in the command words are named, with the closest command; errors name the whole
// command; "help" and -V answer as --help and --version do.
TEST(TesselWords, UnknownCommandsAreNamedAndHelpIsAnswered) {
    // "statte" is one letter away from a real command and gets a suggestion; "frobnicate" is close
    // to none and gets none. "ftp anonymous" is a real command without anything to change, and its
    // message names all the words of the command. The version is taken from the build's own
    // constant, so a release does not break the case.
    ExpectRuns({
        {.name = "no such command",
         .words = {"frobnicate", Box},
         .status = 64,
         .err = "tessel: no command 'frobnicate'\nRun 'tessel --help' for the commands."},
        {.name = "a typing mistake",
         .words = {"statte", Box},
         .status = 64,
         .err = "tessel: no command 'statte'; did you mean 'state'?\nRun 'tessel --help' for the commands."},
        {.name = "a mistake in a command of a command",
         .words = {"ftp", "anonymous", Box},
         .pages = {Folders},
         .status = 64,
         .err =
             "tessel ftp anonymous: give what to change: --enable, --disable, --read-only, --read-write or "
             "--home\nRun with --help for more information."},
        {.name = "-V", .words = {"-V"}, .out = "tessel " + std::string(ProjectVersion) + "\n"},
    });
    // The first element spells out its type, which the loop needs to know what the braces hold;
    // the second can then be written short.
    for (const std::vector<std::string>& words : {std::vector<std::string>{"help"}, {"--help"}}) {
        ScriptedTessel tessel;
        EXPECT_EQ(tessel.run(words), 0) << words[0];
        // Help that was asked for is a result: it goes to standard output with status 0, while the
        // usage errors above go to standard error with 64.
        EXPECT_TRUE(tessel.out().starts_with("The command line of Scan Tessel")) << words[0];
        EXPECT_EQ(tessel.err(), "") << words[0];
    }
}

// --verbose tells each request after it returned, with every password in its URL hidden.
TEST(TesselVerbose, TellsEveryRequestWithoutItsPasswords) {
    ScriptedTessel tessel({Keeper});
    // Gives the new password through the environment, so no prompt is needed and the secret is a
    // known string to search for.
    tessel.variables[cli::NewPasswordVariable] = "n3w-secret";
    EXPECT_EQ(tessel.run({"set-password", Box, "--verbose"}), 0) << tessel.err();
    const std::string err = tessel.err();
    // Stops at the question mark, because what follows are the parameters, and the next checks
    // look at those.
    EXPECT_NE(err.find("tessel: GET http://" + Box + "/man.cgi?"), std::string::npos) << err;
    // The parameter keeps its name and loses its value, so a reader of the log still sees that a
    // password was sent.
    EXPECT_NE(err.find("TF_password=<redacted>"), std::string::npos) << err;
    // The search for the login's own password below is a separate matter: that one belongs to each
    // request, the new one to this command alone.
    EXPECT_EQ(err.find("n3w-secret"), std::string::npos) << err;
    EXPECT_EQ(err.find(ScriptedBoxPassword), std::string::npos) << err;
    // The time differs from run to run, so a pattern takes any number of milliseconds. It also
    // shows that the line is written after the answer, since it holds the status.
    EXPECT_TRUE(std::regex_search(err, std::regex(": 200 in [0-9]+ ms\n"))) << err;
    // The same object runs twice on purpose: the first run leaves standard error empty, so what is
    // found after the second comes from -v.
    ScriptedTessel quiet({Keeper});
    EXPECT_EQ(quiet.run({"state", Box, "host_name"}), 0);
    EXPECT_EQ(quiet.err(), "");
    EXPECT_EQ(quiet.run({"state", Box, "host_name", "-v"}), 0);
    EXPECT_NE(quiet.err().find("tessel: GET http://" + Box + "/utility_use.htm: 200 in "), std::string::npos)
        << quiet.err();
}

// The user's config file: named boxes stand for their addresses, the user comes from --user, the
// named box, TESSEL_USER, the file, in that order; a file tessel cannot take stops every command.
class TesselConfig : public ::testing::Test {
  protected:
    // mkdtemp replaces the six X in place and creates the folder, so it needs a writable buffer
    // and the result is read from name afterwards. Each test gets a folder of its own, and tests
    // that run side by side do not see each other's config.
    TesselConfig() {
        std::string name = (std::filesystem::temp_directory_path() / "tessel-config.XXXXXX").string();
        EXPECT_NE(mkdtemp(name.data()), nullptr);
        m_folder = name;
    }
    // Removes the folder with whatever withConfig wrote into it, also after a failed check.
    ~TesselConfig() override { std::filesystem::remove_all(m_folder); }

    // A tessel whose config folder holds the text as its config file.
    ScriptedTessel withConfig(const std::string& text) const {
        // The program looks for scan-tessel/tessel.toml below the config home, so the folder
        // between has to be made first. create_directories does not mind one that is already
        // there, which lets a test call this once per case.
        const std::string folder = m_folder.string();
        std::filesystem::create_directories(folder + "/scan-tessel");
        // The stream is a temporary and closes at the end of this statement, so the text is on
        // disk before the command reads it. Opening it cuts an older file to nothing, so no
        // earlier config shines through.
        std::ofstream(folder + "/scan-tessel/tessel.toml") << text;
        ScriptedTessel tessel({Keeper});
        // Added to the variables the scripted run starts with, not put in their place: they hold
        // the login's password, without which the command would stop to ask.
        tessel.variables["XDG_CONFIG_HOME"] = folder;
        return tessel;
    }

    // The user at the top applies to boxes without one: office falls back to operator, media
    // brings its own. The two are written with office first, so a listing that starts with media
    // shows that it is sorted by name.
    static constexpr const char* Boxes = "user = \"operator\"\n"
                                         "[box.office]\naddress = \"10.0.0.5\"\n"
                                         "[box.media]\naddress = \"10.0.0.6\"\nuser = \"media\"\n";

  private:
    // Set in the constructor's body, once mkdtemp has made up the name.
    std::filesystem::path m_folder;
};

// The rows with carol show where TESSEL_USER stands: media keeps its own user against the
// variable, while office, which has none, takes carol over the file's operator. --user beats them
// all. An address typed in dots still gets the file's user.
TEST_F(TesselConfig, ANamedBoxStandsForItsAddressAndUser) {
    const struct {
        std::vector<std::string> words;
        // Null stands for a variable that is not set, which is not the same as one set to an empty
        // text.
        const char* userVariable;
        const char* address;
        const char* user;
    } cases[] = {
        {{"state", "office", "host_name"}, nullptr, "10.0.0.5", "operator"},
        {{"state", "media", "host_name"}, nullptr, "10.0.0.6", "media"},
        {{"state", "media", "host_name"}, "carol", "10.0.0.6", "media"},
        {{"state", "office", "host_name"}, "carol", "10.0.0.5", "carol"},
        {{"state", "media", "host_name", "--user", "dave"}, "carol", "10.0.0.6", "dave"},
        {{"state", "10.0.0.7", "host_name"}, nullptr, "10.0.0.7", "operator"},
    };
    for (const auto& [words, userVariable, address, user] : cases) {
        ScriptedTessel tessel = withConfig(Boxes);
        if (userVariable)
            tessel.variables["TESSEL_USER"] = userVariable;
        EXPECT_EQ(tessel.run(words), 0) << words[1] << " " << tessel.err();
        EXPECT_EQ(tessel.out(), "host_name=KEEPER\n");
        // Reads what the page fetcher was given, since the output is the same for each box here
        // and would not show which one was asked.
        EXPECT_EQ(tessel.pages().lastCredentials().address, address) << words[1];
        EXPECT_EQ(tessel.pages().lastCredentials().user, user) << words[1];
    }
}

// TESSEL_BOX names the box of a command that leaves it out; a box the line names still wins, and
// a word that is neither an address nor a named box is the command's next argument.
TEST_F(TesselConfig, TesselBoxStandsInForALeftOutBox) {
    // Whether the first word is a box is decided by what it is: media is a named box and wins over
    // the variable, while group_name is neither an address nor a name and so becomes the first
    // key. The variable itself may hold a name or an address.
    const struct {
        const char* box;
        std::vector<std::string> words;
        const char* address;
        const char* out;
    } cases[] = {
        {"office", {"state", "host_name"}, "10.0.0.5", "host_name=KEEPER\n"},
        {"office", {"state", "media", "host_name"}, "10.0.0.6", "host_name=KEEPER\n"},
        {"10.0.0.7",
         {"state", "group_name", "host_name"},
         "10.0.0.7",
         "group_name=WORKGROUP\nhost_name=KEEPER\n"},
        {"media", {"state", "10.0.0.8", "host_name"}, "10.0.0.8", "host_name=KEEPER\n"},
        {"office", {"state"}, "10.0.0.5", "ip_type=DHCP CLIENT\nhost_name=KEEPER\ngroup_name=WORKGROUP\n"},
    };
    for (const auto& [box, words, address, out] : cases) {
        ScriptedTessel tessel = withConfig(Boxes);
        tessel.variables["TESSEL_BOX"] = box;
        EXPECT_EQ(tessel.run(words), 0) << box << " " << tessel.err();
        EXPECT_EQ(tessel.out(), out) << box;
        EXPECT_EQ(tessel.pages().lastCredentials().address, address) << box;
    }
    // Without the variable and without an argument no box is picked, although the file names two;
    // the command asks for the address and ends with 64.
    ScriptedTessel none = withConfig(Boxes);
    EXPECT_EQ(none.run({"state"}), 64);
    EXPECT_NE(none.err().find("ADDRESS is required"), std::string::npos) << none.err();
}

// The user column shows the user that would be used, so office is listed with operator although
// its section names none.
TEST_F(TesselConfig, ListsTheNamedBoxes) {
    const struct {
        std::vector<std::string> words;
        std::string out;
    } cases[] = {
        {{"boxes"}, "media\t10.0.0.6\tmedia\noffice\t10.0.0.5\toperator\n"},
        {{"boxes", "--names"}, "media\noffice\n"},
        {{"boxes", "--json"},
         "[{\"address\":\"10.0.0.6\",\"name\":\"media\",\"user\":\"media\"},"
         "{\"address\":\"10.0.0.5\",\"name\":\"office\",\"user\":\"operator\"}]\n"},
    };
    for (const auto& [words, out] : cases) {
        ScriptedTessel tessel = withConfig(Boxes);
        EXPECT_EQ(tessel.run(words), 0) << words.back();
        EXPECT_EQ(tessel.out(), out) << words.back();
    }
    // A missing config file is no error: the list is just empty and the status 0. --names is the
    // form a shell completion can call without handling a failure.
    ScriptedTessel none;
    none.variables["XDG_CONFIG_HOME"] = "/nonexistent";
    EXPECT_EQ(none.run({"boxes", "--names"}), 0);
    EXPECT_EQ(none.out(), "");
}

// The wrong key stops the command although the address is given in dots and nothing from the file
// is needed for it: a misspelt setting is reported rather than ignored. The second case is a
// typing mistake in the name of a box.
TEST_F(TesselConfig, WhatCannotBeTakenStopsBeforeTheBox) {
    const struct {
        const char* config;
        std::vector<std::string> words;
        // A part of the message, because the full text starts with the path of the temporary
        // folder, which differs with each run.
        const char* err;
    } cases[] = {
        {"usr = \"admin\"\n", {"state", "10.0.0.5"}, "/scan-tessel/tessel.toml: line 1: unknown key 'usr'"},
        {Boxes, {"state", "offce"}, "not a dotted IPv4 address nor a box of the config file: offce"},
    };
    for (const auto& [config, words, err] : cases) {
        ScriptedTessel tessel = withConfig(config);
        EXPECT_EQ(tessel.run(words), 64) << err;
        EXPECT_NE(tessel.err().find(err), std::string::npos) << tessel.err();
        // Shows that the refusal came before the first read, which the status alone would not
        // tell.
        EXPECT_EQ(tessel.pages().calls(), 0) << err;
    }
}

// --no-input and TESSEL_NO_INPUT: a script never hangs on a prompt, even with a terminal at hand.
TEST_F(TesselConfig, NoInputNeverAsks) {
    // The two rounds switch prompts off by the option and by the variable, and must end alike.
    for (const bool variable : {false, true}) {
        ScriptedTessel tessel({Keeper});
        // Drops the password that the scripted run starts with; otherwise there would be nothing
        // to ask for and the test would pass without proving anything.
        tessel.variables.clear();
        // An answer lies ready, so the run fails because asking is forbidden and not because there
        // is no terminal.
        tessel.terminalAnswers = {"typed"};
        std::vector<std::string> words{"state", Box};
        if (variable)
            tessel.variables["TESSEL_NO_INPUT"] = "1";
        else
            words.push_back("--no-input");
        EXPECT_EQ(tessel.run(words), 64) << variable;
        EXPECT_TRUE(tessel.prompts.empty()) << variable;
        EXPECT_EQ(tessel.pages().calls(), 0) << variable;
    }
}

// The login's password: from the environment, from standard input, or typed at a prompt that names
// the user and the box; with none to be had the command stops before the box.
class TesselPassword : public ::testing::Test {
  protected:
    // The scripted run starts with a password in its environment. Clearing the variables takes it
    // away, and each test then supplies one in its own way or not at all.
    TesselPassword() : tessel({Keeper}) { tessel.variables.clear(); }

    // GoogleTest builds a new fixture for each test, so no prompt or request is left over from the
    // test before.
    ScriptedTessel tessel;
};

// No terminal answers are scripted, which stands for a run without a terminal. It is told as a
// usage error, 64, and not as a refused login, because the box was not asked.
TEST_F(TesselPassword, WithoutATerminalAndWithoutAPasswordIsAUsageError) {
    EXPECT_EQ(tessel.run({"state", Box}), 64);
    EXPECT_NE(tessel.err().find("no password given and no terminal to ask for one"), std::string::npos)
        << tessel.err();
    EXPECT_EQ(tessel.pages().calls(), 0);
}

TEST_F(TesselPassword, ThePromptNamesTheUserAndTheBox) {
    // The answer goes into the credentials as typed, which the check of the password at the end
    // confirms.
    tessel.terminalAnswers = {"typed"};
    EXPECT_EQ(tessel.run({"login", Box, "--user", "bob"}), 0);
    EXPECT_EQ(tessel.prompts, std::vector<std::string>{"Password for bob at " + Box + ": "});
    EXPECT_EQ(tessel.pages().lastCredentials().user, "bob");
    EXPECT_EQ(tessel.pages().lastCredentials().password, "typed");
}

TEST_F(TesselPassword, ComesFromTheFirstLineOfStandardInput) {
    // The password ends at the first line end and the carriage return before it goes too, so text
    // piped from a file with Windows line ends logs in. The second line is left alone.
    tessel.input = "piped\r\nnext\n";
    EXPECT_EQ(tessel.run({"login", Box, "--password-stdin"}), 0);
    EXPECT_EQ(tessel.pages().lastCredentials().password, "piped");
    EXPECT_TRUE(tessel.prompts.empty());
}

// Looks at the whole request and not just its URL: user, password and referer go with the command.
// The list comparison also fails if a second request was sent.
TEST_F(TesselPassword, SentWithEveryCommandAndItsReferer) {
    // Replaces all variables at once, so the password can have come from TESSEL_PASSWORD and from
    // nowhere else.
    tessel.variables = {{"TESSEL_PASSWORD", ScriptedBoxPassword}};
    EXPECT_EQ(tessel.run({"set-names", Box, "NEWHOST", "NEWGROUP", "--user", "root"}), 0);
    // The referer is the page of the console on which these names are set, id.htm, so it depends
    // on the command.
    EXPECT_EQ(tessel.commands.sent,
              (std::vector<SentRequest>{{Url(IdentityCommand("NEWHOST", "NEWGROUP")), "root",
                                         ScriptedBoxPassword, "http://" + Box + "/id.htm"}}));
    // After the command the box is probed once, by its bare address, and then the state page is
    // read once to show the new names.
    EXPECT_EQ(tessel.commands.probes, std::vector<std::string>{Box});
    EXPECT_EQ(tessel.pages().paths(), std::vector<std::string>{"/utility_use.htm"});
}

// An image in a folder of its own, uploaded to a scripted box.
class TesselFirmware : public ::testing::Test {
  protected:
    // The name and the size are set up before this body runs, as image has its initializer in the
    // class. The stream is a temporary, so the file is written and closed before a test starts.
    TesselFirmware() { std::ofstream(image, std::ios::binary) << std::string(ImageSize, 'x'); }
    // Removes the image after each test; the next one writes it anew.
    ~TesselFirmware() override { std::remove(image.c_str()); }

    // Kept as a constant because the upload test compares the size of the request body with it.
    static constexpr size_t ImageSize = 5000;
    const std::string image = ::testing::TempDir() + "tessel_firmware_test.bin";
};

// Fills the result by position: outcome, status, location. The location is what tells a success
// from a refusal, as both come as a redirect with 302.
UploadResult UploadEnd(UploadResult::Outcome outcome, long status, std::string location) {
    return {outcome, status, std::move(location)};
}

// A redirect to man_firm.htm means that the image was taken, one to fail.htm that it was refused.
// An answer of 200 without a redirect proves neither, so it gives 2 and no reboot: restarting a
// box whose flash may not be finished is what the command has to avoid.
TEST_F(TesselFirmware, ExitsWithTheOutcomeOfTheUploadAndRebootsOnlyAfterASuccess) {
    using Outcome = UploadResult::Outcome;
    const std::string reboot = Url(RebootCommand());
    // The cases without a proper answer differ in how far the upload came. Cut by the box gives 4
    // and the message about the size, a file that failed on the way gives 2, and a whole image
    // without an answer gives 7.
    const struct {
        const char* name;
        std::vector<std::string> options;
        // GCC 12 at -O3 takes a string of this struct's array for uninitialized when the
        // result is written in place here; made by UploadEnd it sees it whole.
        UploadResult upload;
        int status;
        // Looked for inside standard error, since the upload may write other lines around it.
        std::string err;
        // Holds the reboot in the first row alone: a success without --no-reboot is the one way to
        // get it.
        std::vector<std::string> commands;
    } cases[] = {
        {"taken, then rebooted",
         {},
         UploadEnd(Outcome::Redirected, 302, "http://box/man_firm.htm"),
         0,
         "Firmware Upload Successful.",
         {reboot}},
        {"taken, no reboot asked",
         {"--no-reboot"},
         UploadEnd(Outcome::Redirected, 302, "http://box/man_firm.htm"),
         0,
         "Firmware Upload Successful.",
         {}},
        {"refused",
         {},
         UploadEnd(Outcome::Redirected, 302, "http://box/fail.htm"),
         1,
         "Firmware Upload: the box refused the image",
         {}},
        {"login refused",
         {},
         UploadEnd(Outcome::OtherStatus, 401, ""),
         1,
         "Firmware Upload: " + RefusedText.substr(Box.size() + 2),
         {}},
        {"no result page",
         {},
         UploadEnd(Outcome::Succeeded, 200, ""),
         2,
         "Firmware Upload: the box answered without its result page; it was not rebooted",
         {}},
        {"another status",
         {},
         UploadEnd(Outcome::OtherStatus, 500, ""),
         2,
         "Firmware Upload: the box answered with status 500",
         {}},
        {"cut by the box",
         {},
         UploadEnd(Outcome::CutByBox, 0, ""),
         4,
         "Firmware Upload: Kernel Size is too large.",
         {}},
        {"unreadable on the way",
         {},
         UploadEnd(Outcome::FileFailed, 0, ""),
         2,
         "Firmware Upload: the image could not be read whole; nothing was flashed",
         {}},
        // The box got every byte: it may have taken the image, so tessel must not call it failed.
        {"no answer after the whole image",
         {},
         UploadEnd(Outcome::Failed, 0, ""),
         7,
         "Firmware Upload: the whole image was sent, but no answer confirmed that the box took it; it was "
         "not rebooted",
         {}},
    };
    for (const auto& [name, options, upload, status, err, commands] : cases) {
        ScriptedTessel tessel({Keeper});
        tessel.upload.result = upload;
        std::vector<std::string> words{"firmware", Box, image};
        words.insert(words.end(), options.begin(), options.end());
        EXPECT_EQ(tessel.run(words), status) << name;
        EXPECT_EQ(tessel.out(), "") << name;
        EXPECT_NE(tessel.err().find(err), std::string::npos) << name << "\nstderr: " << tessel.err();
        EXPECT_EQ(tessel.commandUrls(), commands) << name;
        // An ASSERT, as the lines below take the front of the list, which is undefined for an
        // empty one. It ends the whole test, not just this case.
        ASSERT_EQ(tessel.upload.requests.size(), 1u) << name;
        const UploadRequest& sent = tessel.upload.requests.front();
        // The upload goes to the bare address of the script, with no parameters behind it, and its
        // referer is the maintenance page.
        EXPECT_EQ(sent.url, "http://" + Box + "/man.cgi") << name;
        EXPECT_EQ(sent.referer, "http://" + Box + "/maintain.htm") << name;
        EXPECT_EQ(sent.user, "admin") << name;
        EXPECT_EQ(sent.password, ScriptedBoxPassword) << name;
        // The body is larger than the image because the form's own fields and borders surround it.
        // A body of exactly 5000 bytes would be the bare file.
        EXPECT_GT(tessel.upload.bodySizes.front(), ImageSize) << name;
    }
    // The same failed outcome as in the table, but with part of the image unsent. The box then
    // cannot have taken it, so the command may call it failed, with 3 where the table has 7.
    ScriptedTessel tessel({Keeper});
    tessel.upload.result = UploadEnd(Outcome::Failed, 0, "");
    tessel.upload.wholeBodySent = false;
    EXPECT_EQ(tessel.run({"firmware", Box, image}), 3) << "never reached";
    EXPECT_NE(tessel.err().find("Firmware Upload: Upload fail!"), std::string::npos) << tessel.err();
}

// Both files are refused with 2 before the upload starts, so neither an upload nor a command may
// be recorded.
TEST_F(TesselFirmware, AnImageThatCannotBeSentIsRefusedBeforeTheBox) {
    // This file exists and can be read, so its name alone is the reason for the refusal: the path
    // goes between double quotes in the upload, and a quote inside it would end it early.
    const std::string quoted = ::testing::TempDir() + "a\"b.bin";
    std::ofstream(quoted) << "image";
    const struct {
        std::string file;
        std::string err;
    } cases[] = {
        {::testing::TempDir() + "missing.bin",
         "cannot read " + ::testing::TempDir() + "missing.bin: No such file"},
        {quoted, "the path holds a double quote or a line break, which the upload cannot carry"},
    };
    for (const auto& [file, err] : cases) {
        ScriptedTessel tessel({Keeper});
        EXPECT_EQ(tessel.run({"firmware", Box, file}), 2) << file;
        EXPECT_NE(tessel.err().find(err), std::string::npos) << tessel.err();
        EXPECT_TRUE(tessel.upload.requests.empty()) << file;
        EXPECT_TRUE(tessel.commands.sent.empty()) << file;
    }
    // The fixture removes just its own image, so this file has to be removed here.
    std::remove(quoted.c_str());
}

} // namespace
} // namespace tessel::testing
