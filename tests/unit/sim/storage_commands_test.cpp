/*
 * Sends storage commands to a simulated box that has a real temporary folder as its disk, and
 * checks that state and disk change together or not at all. StorageBox builds the same starting
 * point for each case, and its Command method wraps a query into a request with one page for
 * success and another for failure. The accepted cases spell out the whole result, while the
 * refused ones compare everything with the start. Two tests at the end cover the disk's sleep time
 * and a box that has no disk folder.
 */
#include "sim/site.h"
#include "sim/state_page.h"

#include "sim_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace tessel::sim {
namespace {

using test::AdminSecret;
using test::DiskEntries;
using test::SampleBoxOnDisk;
using test::SampleNow;
using test::TempDiskDir;
using test::ValueOf;

const std::string Fotos = "Fotos M\xC3\xBCller";
using Names = std::vector<std::string>;

// The sample box on a disk of its own: PUBLIC (shared, password pw1), Fotos Müller (shared) and
// music, each with readme.txt; a stray file "extra" beside them; the FTP account bob uses PUBLIC
// and music; anonymous users start in PUBLIC.
class StorageBox {
  public:
    StorageBox() : box(SampleBoxOnDisk(disk.Path())) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a command runs. It is on the disk but not in the box's folder list, which lets the cases
        // tell the two apart.
        std::ofstream(disk.Path() + "/extra") << "not a folder\n";
        box.sharePasswords["PUBLIC"] = "pw1";
        box.ftp.accounts = {{1, "bob", "", true, true, {"PUBLIC", "music"}}};
        box.ftp.anonymousHome = "PUBLIC";
    }

    // The fixed part ends in type=, so query starts with the command's name and may go on with its
    // parameters, as in ide_set&idle=5. The reply's location then tells the outcome: /smb.htm when
    // the command was accepted, /fail.htm when it was refused.
    SiteReply Command(const std::string& query) {
        return RespondTo(box,
                         {"GET", "/nas.cgi", "redirect=smb.htm&failure=fail.htm&type=" + query, AdminSecret},
                         {}, SampleNow());
    }

    // Must stay above box: members are constructed in this order and the constructor passes the
    // disk's path to box. It also means the folder outlives the state that points to it.
    TempDiskDir disk;
    BoxState box;
};

// Flattens the passwords to text such as PUBLIC=pw1, with commas between shares and an empty
// string when there are none, so one comparison also catches an entry left behind.
std::string Passwords(const BoxState& box) {
    std::string text;
    for (const auto& [share, password] : box.sharePasswords)
        text.append(text.empty() ? "" : ",").append(share).append("=").append(password);
    return text;
}

// Gives the listing of a folder that still has its readme.txt. A directory is written with a slash
// at the end, a file without one.
Names Entries(const std::string& folder) {
    Names entries;
    for (const auto& name : std::initializer_list<std::string>{folder + "/", folder + "/readme.txt"})
        entries.push_back(name);
    return entries;
}

// Sorted by bytes, so a case can name its parts in any order and still be compared with
// DiskEntries as a whole. Capitals come before small letters: a folder renamed to MUSIC sorts
// ahead of PUBLIC.
Names Disk(std::initializer_list<Names> parts) {
    Names all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    std::sort(all.begin(), all.end());
    return all;
}

// Each case states the complete result, including what the command should leave alone, so a side
// effect on another folder fails too.
struct AcceptedCase {
    const char* name;
    std::string query;
    // Compared in order: a renamed folder has to keep its place in the list, and a new one goes to
    // the end.
    Names folders;
    Names shares;
    // In the format that Passwords produces.
    std::string passwords;
    Names disk;
    Names bobFolders;
    std::string home;
    // True also when only a password changes, but false for a new folder or for renaming one that
    // is not shared.
    bool sharesChanged;
};

// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as the
// struct. Failures then show the case's name instead of its raw bytes.
void PrintTo(const AcceptedCase& command, std::ostream* out) {
    *out << command.name;
}

// Has no state of its own: the test body builds a new StorageBox for each case, so the cases do
// not depend on their order.
class StorageCommandAccepted : public testing::TestWithParam<AcceptedCase> {};

// State and disk agree afterwards, and the FTP settings follow the folders.
TEST_P(StorageCommandAccepted, ChangesStateAndDiskTogether) {
    const AcceptedCase& command = GetParam();
    StorageBox storage;
    const SiteReply reply = storage.Command(command.query);
    EXPECT_EQ(reply.location, "/smb.htm");
    EXPECT_EQ(reply.sharesChanged, command.sharesChanged);
    const BoxState& box = storage.box;
    EXPECT_EQ(box.folders, command.folders);
    EXPECT_EQ(box.shares, command.shares);
    EXPECT_EQ(Passwords(box), command.passwords);
    EXPECT_EQ(DiskEntries(storage.disk.Path()), command.disk);
    // The account itself stays even when its last folder goes; after a format, bob is still there
    // with an empty list.
    EXPECT_EQ(box.ftp.accounts.at(0).folders, command.bobFolders);
    EXPECT_EQ(box.ftp.anonymousHome, command.home);
}

const Names Extra = {"extra"};
// In the box's own order, unlike StartDisk, which is sorted.
const Names AllFolders = {"PUBLIC", Fotos, "music"};
const Names BothShares = {"PUBLIC", Fotos};
const Names BobFolders = {"PUBLIC", "music"};
// Uses Fotos and Extra while it is being initialised, so both must be defined above it.
const Names StartDisk = Disk({Entries("PUBLIC"), Entries(Fotos), Entries("music"), Extra});

// In a rename, folder carries the new name and to_name the old one. Names and passwords may have
// twelve bytes after decoding: Abc-_%3D123456 becomes Abc-_=123456, exactly twelve. In the
// password a+b%21%C3%A9456789 the plus is a blank and the accented letter takes two bytes, so a,
// blank, b, ! and that letter make six, and the digits six more. The expected literal is split
// after \xA9 because the digits that follow would otherwise be read as part of the hex escape. A
// format also removes the stray file extra.
INSTANTIATE_TEST_SUITE_P(
    Folders, StorageCommandAccepted,
    testing::Values(
        AcceptedCase{"MakeFolderOfTwelveAcceptedCharacters", "fm_mkdir_apply&folder=Abc-_%3D123456&to_name=",
                     Names{"PUBLIC", Fotos, "music", "Abc-_=123456"}, BothShares, "PUBLIC=pw1",
                     Disk({StartDisk, {"Abc-_=123456/"}}), BobFolders, "PUBLIC", false},
        AcceptedCase{"RenameKeepsPlaceContentShareFtpAndHome", "fm_rename_apply&folder=Shared&to_name=PUBLIC",
                     Names{"Shared", Fotos, "music"}, Names{"Shared", Fotos}, "Shared=pw1",
                     Disk({Entries("Shared"), Entries(Fotos), Entries("music"), Extra}),
                     Names{"Shared", "music"}, "Shared", true},
        AcceptedCase{"RenameAFolderTheBoxListedWithItsOwnName",
                     "fm_rename_apply&folder=Fotos&to_name=Fotos+M%C3%BCller",
                     Names{"PUBLIC", "Fotos", "music"}, Names{"PUBLIC", "Fotos"}, "PUBLIC=pw1",
                     Disk({Entries("PUBLIC"), Entries("Fotos"), Entries("music"), Extra}), BobFolders,
                     "PUBLIC", true},
        AcceptedCase{"RenameChangingOnlyTheCase", "fm_rename_apply&folder=MUSIC&to_name=music",
                     Names{"PUBLIC", Fotos, "MUSIC"}, BothShares, "PUBLIC=pw1",
                     Disk({Entries("PUBLIC"), Entries(Fotos), Entries("MUSIC"), Extra}),
                     Names{"PUBLIC", "MUSIC"}, "PUBLIC", false},
        AcceptedCase{"RemoveASharedFolderWithItsContents",
                     "fm_rmdir_apply&folder=PUBLIC&to_name=", Names{Fotos, "music"}, Names{Fotos}, "",
                     Disk({Entries(Fotos), Entries("music"), Extra}), Names{"music"}, "", true},
        AcceptedCase{"Share", "nas_apply&share_list=music&add=New", AllFolders,
                     Names{"PUBLIC", Fotos, "music"}, "PUBLIC=pw1", StartDisk, BobFolders, "PUBLIC", true},
        AcceptedCase{"StopSharingDropsThePassword", "nas_apply&allow_share=PUBLIC&del=Remove", AllFolders,
                     Names{Fotos}, "", StartDisk, BobFolders, "PUBLIC", true},
        AcceptedCase{
            "SetAPasswordOfTwelveBytes",
            "nas_mod&folder=Fotos+M%C3%BCller&password1=a+b%21%C3%A9456789&password2=a+b%21%C3%A9456789",
            AllFolders, BothShares,
            Fotos + "=a b!\xC3\xA9"
                    "456789,PUBLIC=pw1",
            StartDisk, BobFolders, "PUBLIC", true},
        AcceptedCase{"AnEmptyPasswordTakesItAway", "nas_mod&folder=PUBLIC&password1=&password2=", AllFolders,
                     BothShares, "", StartDisk, BobFolders, "PUBLIC", true},
        AcceptedCase{"FormatEmptiesTheDisk", "IDE_init", Names{}, Names{}, "", Names{}, Names{}, "", true}));

// Needs no expected values, since the result of a refusal is always the starting state.
struct RefusedCase {
    const char* name;
    std::string query;
};

void PrintTo(const RefusedCase& command, std::ostream* out) {
    *out << command.name;
}

class StorageCommandRefused : public testing::TestWithParam<RefusedCase> {};

// The whole page is compared as text, which covers the folder, share, FTP and sleep settings at
// once. Both renderings use SampleNow, so the clock cannot make them differ. The share passwords
// and the disk are checked separately, against their known starting values.
TEST_P(StorageCommandRefused, LeavesStateAndDiskAsTheyWere) {
    StorageBox storage;
    const std::string pageBefore = RenderStatePage(storage.box, SampleNow(), true);
    const SiteReply reply = storage.Command(GetParam().query);
    EXPECT_EQ(reply.location, "/fail.htm");
    EXPECT_FALSE(reply.sharesChanged);
    EXPECT_EQ(RenderStatePage(storage.box, SampleNow(), true), pageBefore);
    EXPECT_EQ(Passwords(storage.box), "PUBLIC=pw1");
    EXPECT_EQ(DiskEntries(storage.disk.Path()), StartDisk);
}

// Many cases sit just past a limit: ABCDEFGHIJKLM and 1234567890123 have thirteen bytes, and sleep
// times of 4 and 61 lie on either side of the accepted 5 to 60. New names are compared without
// regard to case, so MUSIC cannot be made beside music, though the accepted cases let music itself
// be renamed to MUSIC. Passwords are compared exactly, so Abc and abc differ. Cases with extra
// show that the box's list and the disk both count: the file blocks a new folder of that name, yet
// cannot be renamed, removed or shared as a folder.
INSTANTIATE_TEST_SUITE_P(
    Folders, StorageCommandRefused,
    testing::Values(RefusedCase{"MakeFolderOfThirteenBytes", "fm_mkdir_apply&folder=ABCDEFGHIJKLM&to_name="},
                    RefusedCase{"MakeFolderWithADot", "fm_mkdir_apply&folder=a.b&to_name="},
                    RefusedCase{"MakeFolderOutsideTheDisk", "fm_mkdir_apply&folder=..%2Fescape&to_name="},
                    RefusedCase{"MakeFolderWithoutAName", "fm_mkdir_apply&folder=&to_name="},
                    RefusedCase{"MakeFolderDifferingOnlyInCase", "fm_mkdir_apply&folder=MUSIC&to_name="},
                    RefusedCase{"MakeFolderWithAnOldName", "fm_mkdir_apply&folder=new&to_name=music"},
                    // The name is free in the box's list, but the disk cannot make it.
                    RefusedCase{"MakeFolderTheDiskRefuses", "fm_mkdir_apply&folder=extra&to_name="},
                    RefusedCase{"RenameOntoWhatTheDiskHolds", "fm_rename_apply&folder=extra&to_name=music"},
                    RefusedCase{"RenameTheParent", "fm_rename_apply&folder=x&to_name=.."},
                    RefusedCase{"RenameAPathOutside", "fm_rename_apply&folder=x&to_name=..%2F..%2Fetc"},
                    RefusedCase{"RenameAFolderTheBoxDoesNotList", "fm_rename_apply&folder=x&to_name=extra"},
                    RefusedCase{"RenameToItself", "fm_rename_apply&folder=music&to_name=music"},
                    RefusedCase{"RenameToANameWithABlank", "fm_rename_apply&folder=my+music&to_name=music"},
                    RefusedCase{"RenameOntoAnotherFolder", "fm_rename_apply&folder=PUBLIC&to_name=music"},
                    RefusedCase{"RemoveTheParent", "fm_rmdir_apply&folder=..&to_name="},
                    RefusedCase{"RemoveTheDiskItself", "fm_rmdir_apply&folder=.&to_name="},
                    RefusedCase{"RemoveAFileTheBoxDoesNotList", "fm_rmdir_apply&folder=extra&to_name="},
                    RefusedCase{"RemoveWithAnOldName", "fm_rmdir_apply&folder=music&to_name=x"},
                    RefusedCase{"ShareAgain", "nas_apply&share_list=PUBLIC&add=New"},
                    RefusedCase{"ShareAFolderTheBoxDoesNotList", "nas_apply&share_list=extra&add=New"},
                    RefusedCase{"ShareWithoutAdd", "nas_apply&share_list=music"},
                    RefusedCase{"ShareAndStopSharingAtOnce",
                                "nas_apply&share_list=music&add=New&allow_share=PUBLIC&del=Remove"},
                    RefusedCase{"StopSharingAFolderNotShared", "nas_apply&allow_share=music&del=Remove"},
                    RefusedCase{"PasswordsThatDiffer", "nas_mod&folder=PUBLIC&password1=Abc&password2=abc"},
                    RefusedCase{"PasswordOfThirteenBytes",
                                "nas_mod&folder=PUBLIC&password1=1234567890123&password2=1234567890123"},
                    RefusedCase{"PasswordWithALineFeed",
                                "nas_mod&folder=PUBLIC&password1=a%0Ab&password2=a%0Ab"},
                    RefusedCase{"PasswordWithoutItsVerification", "nas_mod&folder=PUBLIC&password1=abc"},
                    RefusedCase{"PasswordOfAFolderNotShared", "nas_mod&folder=music&password1=a&password2=a"},
                    RefusedCase{"SleepOfFourMinutes", "ide_set&idle=4"},
                    RefusedCase{"SleepOfSixtyOneMinutes", "ide_set&idle=61"},
                    RefusedCase{"SleepWithASign", "ide_set&idle=%2B5"},
                    RefusedCase{"SleepWithoutMinutes", "ide_set&idle="}));

// The minutes are read as a number and shown without leading zeros, so 05 comes back as 5. Zero is
// accepted although it lies below the lowest other value, 5.
TEST(DiskSleep, TakesZeroAndFiveToSixtyAsTyped) {
    const std::pair<const char*, const char*> cases[] = {{"0", "0"}, {"05", "5"}, {"5", "5"}, {"60", "60"}};
    for (const auto& [typed, shown] : cases) {
        // A new box for each value, so a setting left by the previous turn cannot make a case
        // pass.
        StorageBox storage;
        EXPECT_EQ(storage.Command(std::string("ide_set&idle=") + typed).location, "/smb.htm") << typed;
        // The value on the page carries an inner quote and semicolon, so 60 is read back as 60";
        // and the expected text adds them.
        EXPECT_EQ(ValueOf(RenderStatePage(storage.box, SampleNow(), true), "disk_idle_value"),
                  std::string(shown) + "\";")
            << typed;
    }
}

// A box without a disk folder cannot keep folders: it refuses every folder change.
TEST(DiskFolder, ABoxWithoutOneRefusesFolderChanges) {
    StorageBox storage;
    // Only the path in the state is emptied; the temporary folder itself still exists and is
    // removed by its owner.
    storage.box.diskFolder.clear();
    // One box serves all four commands, because a refusal must leave the folder list as it was.
    // The format is among them, so the list must not be emptied when there is no disk to empty.
    for (const char* query :
         {"fm_mkdir_apply&folder=new&to_name=", "fm_rename_apply&folder=new&to_name=music",
          "fm_rmdir_apply&folder=music&to_name=", "IDE_init"}) {
        EXPECT_EQ(storage.Command(query).location, "/fail.htm") << query;
        EXPECT_EQ(storage.box.folders, AllFolders) << query;
    }
}

} // namespace
} // namespace tessel::sim
