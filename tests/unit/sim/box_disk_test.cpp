/*
 * Checks the folder on the host that serves as a simulated box's disk: which share names are
 * accepted, how the folder is prepared, and how the shares are written out as records. The
 * preparing tests work on real directories below a temporary one.
 */
#include "sim/box_disk.h"
#include "sim/box_state.h"

#include "sim_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tessel::sim {
namespace {

using test::DiskEntries;
using test::TempDiskDir;
using Names = std::vector<std::string>;

TEST(BoxDisk, OnlyNamesThatStayInsideTheDiskAreSafe) {
    // The names are std::string so that the last one can carry a NUL; its length of 3 keeps the b
    // behind it.
    const std::pair<std::string, bool> cases[] = {
        {"PUBLIC", true},
        {"Fotos M\xC3\xBCller", true},
        {".hidden", true},
        {"", false},
        {".", false},
        {"..", false},
        {"a/b", false},
        {"/etc", false},
        {std::string("a\0b", 3), false},
    };
    for (const auto& [name, safe] : cases)
        EXPECT_EQ(IsSafeFolderName(name), safe) << name;
}

// The seeds come first in their order, then what the disk already held, by name; files and names
// the state page could not carry are left alone.
TEST(BoxDisk, PreparingKeepsTheSeedsFirstAndAdoptsWhatIsThere) {
    TempDiskDir parent;
    const std::string disk = parent.Path() + "/10.0.0.5";
    std::filesystem::create_directories(disk + "/old");
    std::filesystem::create_directories(disk + "/Archive");
    std::filesystem::create_directories(disk + "/say \"hi\"");
    std::ofstream(disk + "/notes.txt") << "a file\n";
    EXPECT_EQ(PrepareDisk(disk, {"PUBLIC", "music"}), (Names{"PUBLIC", "music", "Archive", "old"}));
    // Preparing adds the seed folders and removes nothing: the file and the folder with quotes in
    // its name are not returned as shares but still stand on the disk.
    EXPECT_EQ(DiskEntries(disk),
              (Names{"Archive/", "PUBLIC/", "music/", "notes.txt", "old/", "say \"hi\"/"}));
}

TEST(BoxDisk, PreparingRefusesUnsafeOrRepeatedSeeds) {
    TempDiskDir parent;
    for (const Names& seeds : {Names{"../up"}, Names{"."}, Names{"A", "A"}})
        EXPECT_FALSE(PrepareDisk(parent.Path() + "/box", seeds)) << seeds.front();
}

TEST(BoxDisk, ShareRecordsCarryNamePathAndPasswordEachEndedByNul) {
    BoxState box;
    box.diskFolder = "/disk";
    box.shares = {"PUBLIC", "MUSIC"};
    box.sharePasswords = {{"MUSIC", "pa ss"}};
    // The length is needed because the text holds NULs. PUBLIC takes 7 + 13 + 1 bytes, its missing
    // password leaving just the NUL, and MUSIC takes 6 + 12 + 6, which makes 45.
    EXPECT_EQ(ShareRecords(ServedShares(box)),
              std::string("PUBLIC\0/disk/PUBLIC\0\0MUSIC\0/disk/MUSIC\0pa ss\0", 45));
}

} // namespace
} // namespace tessel::sim
