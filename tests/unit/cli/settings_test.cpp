// tessel settings save and diff, run in-process against scripted boxes, and the settings file's
// reader and writer.
#include "cli/many_boxes.h"
#include "cli/settings_file.h"
#include "cli/settings_output.h"
#include "core/console/command_builders.h"
#include "tests/unit/cli/scripted_tessel.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tessel::testing {
namespace {

namespace fs = std::filesystem;

const std::string Box = ScriptedBoxAddress;
// The save test searches the whole output for this text, so it must not occur by chance anywhere
// in the file written without secrets.
const std::string AccountPassword = "Pw9";

// The suffix goes into the label alone: the name music with a space as suffix gives the value
// music and the label "music ".
std::string Options(const std::vector<std::string>& names, const std::string& suffix = "") {
    std::string list;
    for (const std::string& name : names)
        list.append("<option value=\"")
            .append(name)
            .append("\">")
            .append(name)
            .append(suffix)
            .append("</option>");
    return list;
}

// The office box; with selected, with its account bob selected as Modify selects it.
HttpReply OfficePage(bool selected, const std::string& group = "WORKGROUP") {
    // Several values reach the file by a step in between. default_lang 1 counts from 0 in
    // lang_list and so means Deutsch; music is in share_list but not in allow_share, so it is not
    // shared; and disk_idle_value carries a stray quote and semicolon after the 30, yet has to be
    // read as 30 minutes. The folders of bob appear only on the page where he is selected.
    return StatePage({{"host_name", "NAS-OFFICE"},
                      {"group_name", group},
                      {"sntp_auto", "checked"},
                      {"sntp_timeserver", "0"},
                      {"sntp_server", "pool.ntp.org"},
                      {"sntp_zone", "9"},
                      {"dhcps_option", ""},
                      {"default_lang", "1"},
                      {"lang_list", "English#Deutsch"},
                      {"share_list", Options({"music", "PUBLIC"})},
                      {"allow_share", Options({"PUBLIC"})},
                      {"disk_idle_value", "30\";"},
                      {"ftps_status", "ENABLE"},
                      {"ftps_port", "2121"},
                      {"ftp_anon_stu", ""},
                      {"ftp_a_att", "checked"},
                      {"ftps_dir_list", Options({"music", "PUBLIC"})},
                      {"ftps_home_def", "PUBLIC"},
                      {"ftp_ac_list", "<option value=\"2\">bob&nbsp;&nbsp;" + AccountPassword +
                                          "&nbsp;&nbsp;Read/Write&nbsp;&nbsp;Enable&nbsp;</option>"},
                      {"ftps_account", selected ? "bob" : ""},
                      {"ftps_account_passwd", selected ? AccountPassword : ""},
                      {"ftps_att", ""},
                      {"ftps_share_list", selected ? Options({"music"}, " ") : ""}});
}

// The 2 is the option value of bob in ftp_ac_list, not his position in the list, where he is the
// first.
const std::string SelectBob = CommandUrl(Box, SelectFtpAccountCommand("2"));

// What `settings save` writes for the office box; passwords only in the secret form.
std::string OfficeFile(bool withSecrets) {
    return R"(# Settings of a Tessel box, as `tessel settings save` read them (see `man tessel`, SETTINGS FILE).
# `tessel settings diff FILE ADDRESS...` tells how boxes differ from it. Edit any value; remove
# a key or a whole table to leave that setting out of every compare. Never here: the box's address
# and IP configuration, the administrator password, and passwords unless saved with --with-secrets.
format = 1

# The names the box has on the network.
[names]
# at most 15 characters
host = "NAS-OFFICE"
# the workgroup, at most 15 characters
group = "WORKGROUP"

# Date and time: where the clock is set from (the clock itself is not saved).
[time]
# set the clock from the time server
sntp = true
# one of the box's listed servers, or any other name
server = "pool.ntp.org"
# hours from UTC, -12 to 12
zone = 9

# The box's DHCP server, which gives addresses to the LAN.
[dhcp_server]
enabled = false

# The language of the box's own pages.
[language]
# as the box's list names it (tessel state ADDRESS lang_list)
name = "Deutsch"

# The disk.
[disk]
# minutes without use before the disk sleeps; 0: never
sleep_minutes = 30

# The FTP server and its anonymous access.
[ftp]
enabled = true
port = 2121
# anonymous users may log in
anonymous = false
anonymous_read_only = true
# the folder anonymous users start in
anonymous_home = "PUBLIC"

# The folders on the disk and which are shared: the whole list (a folder the box has and the
# file does not differs). Share passwords cannot be read from a box and are never saved; a
# password = "..." written here by hand is kept for the box.
[[folder]]
name = "music"
shared = false

[[folder]]
name = "PUBLIC"
shared = true

# The FTP accounts: the whole list, as the folders.
[[ftp_account]]
name = "bob"
enabled = true
read_only = false
# the folders the account reaches
folders = ["music"]
)" + std::string(withSecrets ? "# saved with --with-secrets: keep this file to yourself\npassword = \"" +
                                   AccountPassword + "\"\n"
                             : "");
}

// A folder of the test's own, removed with it.
class TemporaryFolder {
  public:
    // The process id keeps test processes that run side by side apart. Within one process the path
    // is the same each time, so a test must not hold two of these at once: the first to go would
    // remove the files of the other.
    TemporaryFolder()
        : m_path(fs::temp_directory_path() / ("tessel-settings-" + std::to_string(::getpid()))) {
        fs::create_directories(m_path);
    }
    ~TemporaryFolder() { fs::remove_all(m_path); }
    // Without a text this just names a path and creates nothing, for a file that tessel is to
    // write itself. With a text it replaces what was there, and the stream, a temporary, is closed
    // before the path is returned.
    std::string file(const std::string& name, const std::optional<std::string>& text = std::nullopt) const {
        const fs::path path = m_path / name;
        if (text)
            std::ofstream(path, std::ios::binary) << *text;
        return path.string();
    }

  private:
    fs::path m_path;
};

// Read in binary, so the comparison is byte for byte. A file that cannot be opened gives an empty
// string, not an error.
std::string Contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

unsigned Permissions(const std::string& path) {
    // Zeroed first, so a failed stat returns 0, which matches none of the expected permissions.
    // The check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    // The mask drops the file type bits, so the result compares directly with values such as 0600.
    return status.st_mode & 0777U;
}

TEST(TesselSettingsSave, WritesEverySettingTheConsoleChangesAndNoPassword) {
    // The pages answer the reads in turn: first the box with no account selected, then the same
    // box once bob is selected, which is where his folders are found.
    ScriptedTessel tessel({OfficePage(false), OfficePage(true)});
    EXPECT_EQ(tessel.run({"settings", "save", Box}), 0) << tessel.err();
    EXPECT_EQ(tessel.out(), OfficeFile(false));
    EXPECT_EQ(tessel.out().find(AccountPassword), std::string::npos);
    EXPECT_EQ(tessel.commandUrls(), std::vector<std::string>{SelectBob})
        << "bob is selected to read his access";
    // The same box, the same bytes: the file can be kept in version control.
    ScriptedTessel again({OfficePage(false), OfficePage(true)});
    EXPECT_EQ(again.run({"settings", "save", Box}), 0);
    EXPECT_EQ(again.out(), tessel.out());
}

TEST(TesselSettingsSave, WritesPasswordsOnlyIntoAFileForItsOwner) {
    const TemporaryFolder folder;
    // An earlier file that anyone could read does not lend its permissions to the secrets.
    const std::string path = folder.file("office.toml", "old");
    // Readable by everyone before the save, so a writer that kept the old permissions would leave
    // 0644 and fail the 0600 check below.
    fs::permissions(path, fs::perms(0644));
    ScriptedTessel tessel({OfficePage(false), OfficePage(true)});
    EXPECT_EQ(tessel.run({"settings", "save", Box, "--output", path, "--with-secrets", "-q"}), 0)
        << tessel.err();
    // The whole content is compared, so nothing of the old text may be left and the password has
    // to stand in its place under bob.
    EXPECT_EQ(Contents(path), OfficeFile(true));
    EXPECT_EQ(Permissions(path), 0600U);
    EXPECT_EQ(tessel.out(), "");
    EXPECT_EQ(tessel.err(),
              path + " holds the FTP accounts' passwords in clear; only its owner may read it\n")
        << "told even with --quiet";

    // Just a path: the file does not exist yet, so this save creates it, while the one above
    // replaced one.
    const std::string plain = folder.file("plain.toml");
    ScriptedTessel withoutSecrets({OfficePage(false), OfficePage(true)});
    EXPECT_EQ(withoutSecrets.run({"settings", "save", Box, "--output", plain}), 0);
    EXPECT_EQ(Contents(plain), OfficeFile(false));
    EXPECT_EQ(withoutSecrets.err(), "Saved the settings of " + Box + " to " + plain + ".\n");
}

TEST(TesselSettingsSave, RefusesWhatItCannotDoBeforeAskingTheBox) {
    // The statuses tell two kinds of refusal apart: 64 for words that do not fit together, with a
    // pointer to --help, and 2 for a file that the system will not open, with the system's own
    // reason.
    const struct {
        const char* name;
        std::vector<std::string> words;
        int status;
        std::string err;
    } cases[] = {
        {"secrets on standard output",
         {"settings", "save", Box, "--with-secrets"},
         64,
         "tessel settings save: --with-secrets writes a file: give --output FILE\n"
         "Run with --help for more information.\n"},
        {"two boxes",
         {"settings", "save", Box, "10.0.0.6"},
         64,
         "tessel settings save: save reads one box\nRun with --help for more information.\n"},
        {"a file that cannot be written",
         {"settings", "save", Box, "--output", "/nonexistent/office.toml"},
         2,
         "cannot write /nonexistent/office.toml: No such file or directory\n"},
    };
    for (const auto& line : cases) {
        ScriptedTessel tessel({OfficePage(false), OfficePage(true)});
        EXPECT_EQ(tessel.run(line.words), line.status) << line.name;
        EXPECT_EQ(tessel.err(), line.err) << line.name;
        // Standard output stays empty on a refusal, so a caller who redirects it gets no partial
        // settings.
        EXPECT_EQ(tessel.out(), "") << line.name;
    }
}

// The office file with texts replaced, each in turn.
std::string Edited(const std::vector<std::pair<std::string, std::string>>& edits, bool withSecrets = false) {
    // Each edit changes the first match only, and later edits see the result of earlier ones. The
    // text to find has to be long enough to hit the right line: "name = " alone would change the
    // language, while name = "music" hits the folder.
    std::string text = OfficeFile(withSecrets);
    for (const auto& [from, to] : edits) {
        const size_t at = text.find(from);
        // A text that is not found fails the test here, since the case would otherwise run on an
        // unedited file. The replacement is then skipped, because replace throws when given npos
        // as a position.
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
    }
    return text;
}

TEST(TesselSettingsDiff, TellsEachSettingTheBoxHasOtherwiseAndExitsAsDiffDoes) {
    // The file decides what is compared and what has to be read. Bob is selected when the file
    // gives details of his account; a file without accounts, or with an empty list, needs no
    // command. Folder differences follow the file's order first and then name what only the box
    // has: MEDIA, PUBLIC, then music.
    const struct {
        const char* name;
        std::string file;
        HttpReply box;
        int status;
        std::string out;
        std::vector<std::string> commands;
    } cases[] = {
        {"the box it was saved from", OfficeFile(false), OfficePage(false), 0, "", {SelectBob}},
        {"a value changed by hand",
         Edited({{"host = \"NAS-OFFICE\"", "host = \"NAS-SPARE\""}}),
         OfficePage(false),
         1,
         "names.host: file \"NAS-SPARE\", box \"NAS-OFFICE\"\n",
         {SelectBob}},
        {"a box of another group",
         OfficeFile(false),
         OfficePage(false, "SALES"),
         1,
         "names.group: file \"WORKGROUP\", box \"SALES\"\n",
         {SelectBob}},
        {"a setting removed is not compared",
         Edited({{"group = \"WORKGROUP\"\n", ""}}),
         OfficePage(false, "SALES"),
         0,
         "",
         {SelectBob}},
        {"only some tables, no account details: no account is selected",
         "format = 1\n[names]\nhost = \"NAS-OFFICE\"\n[ftp]\nport = 21\n",
         OfficePage(false),
         1,
         "ftp.port: file 21, box 2121\n",
         {}},
        {"a folder the box lacks, one the file lacks, one shared otherwise",
         Edited({{"name = \"music\"", "name = \"MEDIA\""}, {"shared = true", "shared = false"}}),
         OfficePage(false),
         1,
         "folder \"MEDIA\": file present, box absent\nfolder \"PUBLIC\".shared: file false, box true\n"
         "folder \"music\": file absent, box present\n",
         {SelectBob}},
        {"an empty account list is the whole list",
         "format = 1\nftp_account = []\n",
         OfficePage(false),
         1,
         "ftp_account \"bob\": file absent, box present\n",
         {}},
        {"a password that differs is not shown",
         Edited({{"password = \"" + AccountPassword + "\"", "password = \"Other1\""}}, true),
         OfficePage(false),
         1,
         "ftp_account \"bob\".password: the file's and the box's differ (passwords are not shown)\n",
         {SelectBob}},
    };
    const TemporaryFolder folder;
    for (const auto& line : cases) {
        // The same path is written anew for each case, so no text of an earlier case remains.
        const std::string path = folder.file("settings.toml", line.file);
        // The second page answers once bob is selected. It says WORKGROUP in every case, so the
        // SALES cases also show that the names are taken from the page read before the selection.
        ScriptedTessel tessel({line.box, OfficePage(true)});
        EXPECT_EQ(tessel.run({"settings", "diff", path, Box}), line.status) << line.name << "\n"
                                                                            << tessel.err();
        EXPECT_EQ(tessel.out(), line.out) << line.name;
        // Differences are the result and go to standard output; a single box that differs adds no
        // message on standard error.
        EXPECT_EQ(tessel.err(), "") << line.name;
        // Reading may select an account, but no command that changes a setting may appear here.
        EXPECT_EQ(tessel.commandUrls(), line.commands) << line.name;
    }
}

// A file the reader refuses stops diff before any box is asked: exit 2, the line and column told.
TEST(TesselSettingsDiff, RefusesAFileItCannotTakeWithItsLineAndColumn) {
    // The positions count from 1 and point at the part to correct: a wrong key at its first
    // letter, a wrong value where the value starts. In sntp = "yes" the quote is the eighth
    // character, hence column 8. The later cases are short files of their own, so their positions
    // do not depend on the office file.
    const struct {
        const char* name;
        std::string file;
        std::string error;
    } cases[] = {
        {"a typo'd key", Edited({{"host =", "hots ="}}), "line 10, column 1: unknown key 'hots' in [names]"},
        {"a typo'd table", Edited({{"[disk]", "[disc]"}}), "line 33, column 2: unknown key 'disc'"},
        {"a key of an account typo'd", Edited({{"read_only = false", "readonly = false"}}),
         "line 62, column 1: unknown key 'readonly' in [[ftp_account]] \"bob\""},
        {"a text for a switch", Edited({{"sntp = true", "sntp = \"yes\""}}),
         "line 17, column 8: 'time.sntp' takes true or false"},
        {"a number in a list of folders", Edited({{"[\"music\"]", "[\"music\", 4]"}}),
         "line 64, column 21: 'ftp_account.folders' takes a list of texts: [\"PUBLIC\", \"music\"]"},
        {"no format", "[names]\nhost = \"NAS\"\n",
         "line 1, column 1: no format = 1: not a file of tessel settings save"},
        {"another format", "format = 2\n",
         "line 1, column 10: format 2 is not one this tessel reads (it reads format 1)"},
        {"a folder without its name", "format = 1\n[[folder]]\nshared = true\n",
         "line 2, column 1: [[folder]] needs its name: name = \"...\""},
        {"a folder named twice", "format = 1\n[[folder]]\nname = \"a\"\n[[folder]]\nname = \"a\"\n",
         "line 5, column 8: a second [[folder]] named \"a\""},
        {"a password where none is kept", "format = 1\n[names]\npassword = \"x\"\n",
         "line 3, column 1: unknown key 'password' in [names]"},
        {"no TOML", "format = 1\n[names\n", "line 2, column 7: "},
    };
    const TemporaryFolder folder;
    for (const auto& line : cases) {
        const std::string path = folder.file("settings.toml", line.file);
        ScriptedTessel tessel({OfficePage(false)});
        EXPECT_EQ(tessel.run({"settings", "diff", path, Box}), 2) << line.name;
        // Only the start of the message is compared, its length being the path, the colon and
        // space, and the expected error. This lets the last case check the position without fixing
        // how the TOML parser words its complaint.
        EXPECT_EQ(tessel.err().substr(0, path.size() + 2 + line.error.size()), path + ": " + line.error)
            << line.name << "\n"
            << tessel.err();
        // No page was read, so the file is checked in full before the box is contacted.
        EXPECT_EQ(tessel.pages().calls(), 0) << line.name;
    }
    ScriptedTessel missing({OfficePage(false)});
    // A file that cannot be read has no line or column to tell, so the message is the path alone.
    EXPECT_EQ(missing.run({"settings", "diff", "/nonexistent/settings.toml", Box}), 2);
    EXPECT_EQ(missing.err(), "cannot read /nonexistent/settings.toml\n");
}

// Several boxes at once, each with a page of its own: a result per box, the worst status.
TEST(TesselSettingsDiff, ComparesManyBoxesAtOnce) {
    // Looked up with at, which throws for an address that is not listed, so a test must list each
    // box it names. The fetchers hold a reference to the map, which therefore has to outlive both
    // runs.
    const std::map<std::string, HttpReply> boxes = {
        {"10.0.0.5", OfficePage(false)}, {"10.0.0.6", OfficePage(false, "SALES")}, {"10.0.0.7", Silence}};
    ScriptedTransport noCommands;
    // The answer depends on the address alone, not on a script in order, because with two jobs the
    // boxes may be read in either order. The function only reads the map and so needs no lock.
    ScriptedTessel tessel([&boxes](const DeviceCredentials& login,
                                   const std::string&) { return boxes.at(login.endpoint.address); },
                          noCommands);
    tessel.adapters.clear();
    const TemporaryFolder folder;
    const std::string path = folder.file("names.toml", "format = 1\n[names]\ngroup = \"WORKGROUP\"\n");
    // One box equals the file and gives 0, the other differs and gives 1; the higher status is the
    // result.
    EXPECT_EQ(tessel.run({"settings", "diff", path, "10.0.0.5", "10.0.0.6", "--jobs", "2"}), 1)
        << tessel.err();
    // With several boxes each line starts with its address, and the box that equals the file
    // prints nothing.
    EXPECT_EQ(tessel.out(), "10.0.0.6: names.group: file \"WORKGROUP\", box \"SALES\"\n");
    // The file names no account, so comparing needs page reads alone.
    EXPECT_EQ(noCommands.sent.size(), 0U);

    ScriptedTessel withSilent([&boxes](const DeviceCredentials& login,
                                       const std::string&) { return boxes.at(login.endpoint.address); },
                              noCommands);
    // The silent box stands in the middle on purpose of the check: the box after it still has to
    // be compared and printed.
    EXPECT_EQ(withSilent.run({"settings", "diff", path, "10.0.0.5", "10.0.0.7", "10.0.0.6"}), 3)
        << "the worst: a box that does not answer";
    EXPECT_EQ(withSilent.out(), "10.0.0.6: names.group: file \"WORKGROUP\", box \"SALES\"\n");
}

// The file's word is never taken for a box: with TESSEL_BOX the box may be left out.
TEST(TesselSettingsDiff, TakesTheBoxOfTesselBoxWhenNoneIsNamed) {
    const TemporaryFolder folder;
    const std::string path = folder.file("names.toml", "format = 1\n[names]\nhost = \"NAS-SPARE\"\n");
    ScriptedTessel tessel({OfficePage(false)});
    tessel.variables["TESSEL_BOX"] = Box;
    // The one word after diff is the file, so the box has to come from the variable set above.
    EXPECT_EQ(tessel.run({"settings", "diff", path}), 1) << tessel.err();
    EXPECT_EQ(tessel.out(), "names.host: file \"NAS-SPARE\", box \"NAS-OFFICE\"\n");
    // The output alone would not prove which box was asked, so the address of the last page read
    // is checked too.
    EXPECT_EQ(tessel.pages().lastCredentials().endpoint.address, Box);
}

TEST(SettingsFile, ReadsBackWhatItWritesAsTheSameSettings) {
    // Parsed from the form with secrets, so the settings hold the password and both forms can be
    // written from them: the second check shows that the writer leaves it out when not asked for
    // it.
    const cli::BoxSettings read = cli::ParseSettingsFile(OfficeFile(true));
    EXPECT_EQ(cli::SettingsFileText(read, true), OfficeFile(true));
    EXPECT_EQ(cli::SettingsFileText(read, false), OfficeFile(false));
    // Settings compared with themselves give no difference, the password included.
    EXPECT_TRUE(cli::DiffSettings(read, read).empty());
}

TEST(SettingsOutput, CreatesTheFileForItsReadersFromTheStart) {
    const TemporaryFolder folder;
    // Fixed here because the usual permissions depend on it: 0666 without the bits of 022 gives
    // the 0644 expected below. The mask belongs to the whole process, so it is put back at the end
    // of the test.
    const ::mode_t mask = ::umask(022);
    for (const auto& [readers, permissions] :
         {std::pair{cli::FileReaders::OwnerOnly, 0600U}, {cli::FileReaders::AsUsual, 0644U}}) {
        // The old text is longer than the new one, so writing over it without cutting it off would
        // leave a tail.
        const std::string path = folder.file("out.toml", "an older text, longer than the new");
        // The old file gets the permissions that are wrong for the case, 0644 where 0600 is
        // expected and the reverse, so the result cannot be a leftover.
        fs::permissions(path, readers == cli::FileReaders::OwnerOnly ? fs::perms(0644) : fs::perms(0600));
        EXPECT_EQ(cli::WriteTextFile(path, "new\n", readers), "");
        EXPECT_EQ(Contents(path), "new\n");
        EXPECT_EQ(Permissions(path), permissions);
        // No file of this name may stay beside the target after a successful write.
        EXPECT_FALSE(fs::exists(path + ".tessel-new"));
    }
    ::umask(mask);
}

} // namespace
} // namespace tessel::testing

namespace tessel::testing {
namespace {

// Three values that differ from the office page: sleep 30, DHCP server off and host NAS-OFFICE.
// The group is left out on purpose of the next table, which expects it to come from the box.
const std::string ThreeSettings =
    "format = 1\n[disk]\nsleep_minutes = 20\n[dhcp_server]\nenabled = true\n[names]\nhost = \"NAS-SPARE\"\n";

// Only what differs is sent, in the safe order: the disk, the DHCP server, the names last.
TEST(TesselSettingsApply, SendsOnlyWhatDiffersInASafeOrderAndNothingOnADryRun) {
    // The names command carries host and group together. The file gives just the host, so the
    // box's own WORKGROUP has to be sent along, or changing one name would overwrite the other.
    const std::vector<std::string> planned = {CommandUrl(Box, DiskSleepCommand("20")),
                                              CommandUrl(Box, DhcpServerCommand(true)),
                                              CommandUrl(Box, IdentityCommand("NAS-SPARE", "WORKGROUP"))};
    const struct {
        const char* name;
        std::string file;
        std::vector<std::string> words;
        std::vector<std::string> commands;
        std::string out;
    } cases[] = {
        {"the box it was saved from", OfficeFile(false), {}, {SelectBob}, ""},
        {"a dry run",
         Edited(
             {{"[names]\n# at most 15 characters\nhost = \"NAS-OFFICE\"", "[names]\nhost = \"NAS-SPARE\""}}),
         {"--dry-run"},
         {SelectBob},
         "would change: names.host: \"NAS-OFFICE\" -> \"NAS-SPARE\"\n"},
        {"three settings, the box keeping its own",
         ThreeSettings,
         {},
         planned,
         "not changed: disk.sleep_minutes: 30 -> 20\nnot changed: dhcp_server.enabled: false -> true\n"
         "not changed: names.host: \"NAS-OFFICE\" -> \"NAS-SPARE\"\n"},
    };
    const TemporaryFolder folder;
    for (const auto& line : cases) {
        const std::string path = folder.file("settings.toml", line.file);
        // None of these pages shows a new value. After the three commands the box therefore still
        // reports 30 minutes, no DHCP server and the old host, and apply has to tell them as not
        // changed, although the box took each command.
        ScriptedTessel tessel({OfficePage(false), OfficePage(false), OfficePage(true), OfficePage(false)});
        std::vector<std::string> words = {"settings", "apply", path, Box};
        words.insert(words.end(), line.words.begin(), line.words.end());
        // The expected status comes from the expected output: 1 when it starts with "not changed",
        // otherwise 0. A dry run that finds differences still ends with 0, unlike diff.
        EXPECT_EQ(tessel.run(words), line.out.find("not changed") == 0 ? 1 : 0) << line.name << tessel.err();
        EXPECT_EQ(tessel.out(), line.out) << line.name;
        // A dry run may still select bob, which it needs to compare his account, but sends none of
        // the changes.
        EXPECT_EQ(tessel.commandUrls(), line.commands) << line.name;
    }
}

// The box refuses the third command: the first two are done, the third and any after it are not.
TEST(TesselSettingsApply, ARefusalStopsTheApplyAndTellsWhatWasDone) {
    const TemporaryFolder folder;
    const std::string path = folder.file("settings.toml", ThreeSettings);
    ScriptedTessel tessel({OfficePage(false)});
    // One reply per command in the order of sending, so the refusal falls on the names command,
    // the last of the three.
    tessel.commands.replies = {Redirected, Redirected, RedirectedToFailure};
    EXPECT_EQ(tessel.run({"settings", "apply", path, Box}), 1);
    EXPECT_EQ(tessel.out(), "done: disk.sleep_minutes: 30 -> 20\ndone: dhcp_server.enabled: false -> true\n"
                            "not done: names.host: \"NAS-OFFICE\" -> \"NAS-SPARE\"\n");
    EXPECT_NE(tessel.err().find("stopped: command 3 of 3 was not taken"), std::string::npos) << tessel.err();
    // The refused command counts as sent, and it is not tried a second time.
    EXPECT_EQ(tessel.commandUrls().size(), 3U);
}

// A value the console would refuse sends the box nothing: the setting is named with the refusal.
TEST(TesselSettingsApply, RefusesAValueTheConsoleRefusesBeforeSendingAnything) {
    // Some limits are fixed and some come from the box. The host has 19 characters where 15 fit,
    // and zone 13 is above 12; Klingon is not among the box's languages, and the folder nowhere is
    // not on its disk. Each case changes one value, so the refusal can be tied to it.
    const struct {
        std::string from, to, setting;
    } cases[] = {
        {"host = \"NAS-OFFICE\"", "host = \"NAS-OFFICE-OF-TODAY\"", "names.host: "},
        {"zone = 9", "zone = 13", "time.zone: "},
        {"port = 2121", "port = 80", "ftp.port: "},
        {"sleep_minutes = 30", "sleep_minutes = 9999", "disk.sleep_minutes: "},
        {"name = \"Deutsch\"", "name = \"Klingon\"", "language.name: "},
        {"folders = [\"music\"]", "folders = [\"nowhere\"]", "ftp_account \"bob\".folders: "},
        {"anonymous_home = \"PUBLIC\"", "anonymous_home = \"nowhere\"", "ftp.anonymous_home: "},
    };
    const TemporaryFolder folder;
    for (const auto& line : cases) {
        const std::string path = folder.file("settings.toml", Edited({{line.from, line.to}}));
        ScriptedTessel tessel({OfficePage(false), OfficePage(false), OfficePage(true)});
        EXPECT_EQ(tessel.run({"settings", "apply", path, Box}), 2) << line.to;
        // A search from position 0 that must match there: the message has to start with the name
        // of the setting.
        EXPECT_EQ(tessel.err().rfind(line.setting, 0), 0U) << tessel.err();
        // Selecting bob belongs to reading the box, so it is the one command that may go out
        // before the values are checked.
        EXPECT_EQ(tessel.commandUrls(), std::vector<std::string>{SelectBob}) << line.to;
    }
}

// A folder the file's whole list lacks is deleted, with all it holds, only once confirmed.
TEST(TesselSettingsApply, DeletesWhatTheFileListLacksOnlyOnceConfirmed) {
    const TemporaryFolder folder;
    // The file holds a folder list and nothing else. PUBLIC is as on the box, so the missing music
    // is the one difference, and without an account table bob is not selected.
    const std::string path =
        folder.file("settings.toml", "format = 1\n[[folder]]\nname = \"PUBLIC\"\nshared = true\n");
    const std::string deletion = CommandUrl(Box, DeleteFolderCommand("music", FileServerCommandPage));
    const std::string deleted = "folder \"music\": present -> absent (deleted with everything in it)\n";
    // No answers means no terminal to ask at, and that counts as a refusal just as "n" does: both
    // end with 6 and send nothing. With --yes or --dry-run no answer is needed.
    const struct {
        std::vector<std::string> words;
        std::deque<std::string> answers;
        int status;
        std::vector<std::string> commands;
        std::string out;
    } cases[] = {
        {{}, {}, 6, {}, ""},
        {{}, {"n"}, 6, {}, ""},
        {{}, {"y"}, 0, {deletion}, "changed: " + deleted},
        {{"--yes"}, {}, 0, {deletion}, "changed: " + deleted},
        {{"--dry-run"}, {}, 0, {}, "would change: " + deleted},
    };
    for (const auto& line : cases) {
        // The last page lacks music, as after a deletion that worked, so a confirmed run can
        // report "changed" from what the box shows.
        ScriptedTessel tessel(
            {OfficePage(false), OfficePage(false),
             StatePage({{"share_list", Options({"PUBLIC"})}, {"allow_share", Options({"PUBLIC"})}})});
        tessel.terminalAnswers = line.answers;
        std::vector<std::string> words = {"settings", "apply", path, Box};
        words.insert(words.end(), line.words.begin(), line.words.end());
        EXPECT_EQ(tessel.run(words), line.status) << tessel.err();
        EXPECT_EQ(tessel.commandUrls(), line.commands) << tessel.err();
        EXPECT_EQ(tessel.out(), line.out);
        // Without answers no prompt is recorded, so the question is checked only where one was
        // answered. It has to name both the folder and the box.
        if (!line.answers.empty()) {
            EXPECT_EQ(tessel.prompts, std::vector<std::string>{
                                          "Delete folder music and everything in it on " + Box + "? [y/N] "});
        }
    }
}

// A new account without a password in the file is created only with one given as passwords are.
TEST(TesselSettingsApply, CreatesANewAccountOnlyWithAGivenPassword) {
    const TemporaryFolder folder;
    // Bob is on the box already and his entry gives no details, so there is nothing to change or
    // read for him. Carol is new and is the one account that needs a password.
    const std::string path = folder.file("settings.toml", "format = 1\n[[ftp_account]]\nname = \"bob\"\n"
                                                          "[[ftp_account]]\nname = \"carol\"\n");
    ScriptedTessel without({OfficePage(false)});
    // Leaving an account out counts as not reaching the file's settings, hence 1 although nothing
    // was sent.
    EXPECT_EQ(without.run({"settings", "apply", path, Box}), 1);
    EXPECT_EQ(without.out(),
              "left out: ftp_account \"carol\": the file holds no password for the new account "
              "and none was given (--password-stdin or TESSEL_NEW_PASSWORD)\n");
    // Not even the selection that starts a new account goes out when the password is missing.
    EXPECT_EQ(without.commandUrls(), std::vector<std::string>{});

    ScriptedTessel with({OfficePage(false)});
    with.variables["TESSEL_NEW_PASSWORD"] = "Carol1";
    // The scripted page never gains carol, so this run is judged by the commands it sends, not by
    // its status.
    with.run({"settings", "apply", path, Box});
    const std::vector<std::string> sent = with.commandUrls();
    // Stops the test before the two entries are read from a list that may be too short.
    ASSERT_GE(sent.size(), 2U) << with.err();
    // The entry for a new account has to be selected before the add command, which names carol.
    EXPECT_EQ(sent[0], CommandUrl(Box, SelectFtpAccountCommand(NewFtpAccountValue)));
    EXPECT_EQ(sent[1], CommandUrl(Box, AddFtpAccountCommand("carol")));
}

} // namespace
} // namespace tessel::testing

namespace tessel::testing {
namespace {

// settings diff's boxes that merely differ are not told as failed, those that failed still are.
TEST(FailureSummary, NamesTheBoxesOfACommandsOwnStatusInItsOwnWord) {
    // One run for each outcome: 0 for equal, 1 for a difference and 3 for a box that did not
    // answer.
    const std::vector<cli::BoxRun> runs = {
        {"10.0.0.5", 0, "", ""}, {"10.0.0.6", 1, "", ""}, {"10.0.0.7", 3, "", ""}};
    const cli::OwnStatusWord differ{1, "differ"};
    // Without a word of its own, status 1 counts as a failure and gives 2 of 3 boxes failed. With
    // the word, the same runs split into 1 of 3 that differ and 1 of 3 that failed, both counted
    // against the full number of boxes. A part with no boxes is left out, and runs that all ended
    // with 0 give no summary.
    const struct {
        std::vector<cli::BoxRun> runs;
        std::optional<cli::OwnStatusWord> own;
        std::string summary;
    } cases[] = {
        {runs, std::nullopt,
         "tessel settings diff: 2 of 3 boxes failed: 10.0.0.6 (exit 1), 10.0.0.7 (exit 3)\n"},
        {runs, differ,
         "tessel settings diff: 1 of 3 boxes differ: 10.0.0.6 (exit 1); 1 of 3 boxes failed: 10.0.0.7 (exit "
         "3)\n"},
        {{runs[0], runs[1]}, differ, "tessel settings diff: 1 of 2 boxes differ: 10.0.0.6 (exit 1)\n"},
        {{runs[0]}, differ, ""},
    };
    for (const auto& line : cases)
        EXPECT_EQ(cli::FailureSummary("settings diff", line.runs, line.own), line.summary);
}

} // namespace
} // namespace tessel::testing
