/*
 * Builds the boxes, disk folders and page readings that the simulator's tests share. A sample box
 * comes from FactoryState with fixed settings, so tests can count on its address, names and
 * password, and the disk variant adds real folders to it.
 */
#include "sim_test_support.h"

#include "sim/box_disk.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace tessel::sim::test {

namespace fs = std::filesystem;

TempDiskDir::TempDiskDir() {
    std::string pattern = (fs::temp_directory_path() / "sim-disk-test.XXXXXX").string();
    // mkdtemp() writes the chosen characters over the six X in place, so it needs a writable
    // buffer, and pattern then holds the real path.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    m_path = pattern;
}

TempDiskDir::~TempDiskDir() {
    // With an error code, remove_all() does not throw for a failed removal; an exception leaving a
    // destructor would end the test program.
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

BoxState SampleBoxOnDisk(const std::string& diskFolder) {
    BoxState box = SampleBox();
    box.diskFolder = diskFolder;
    box.folders = PrepareDisk(diskFolder, box.folders).value();
    for (const auto& folder : box.folders)
        std::ofstream(fs::path(diskFolder) / folder / "readme.txt") << folder << "\n";
    return box;
}

std::vector<std::string> DiskEntries(const std::string& folder) {
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string relative = fs::relative(entry.path(), folder).string();
        entries.push_back(entry.is_directory() ? relative + "/" : relative);
    }
    // The iterator's order is unspecified, so lists could not be compared without this.
    std::sort(entries.begin(), entries.end());
    return entries;
}

BoxState SampleBox() {
    const BoxSetup setup{"NAS1",
                         "HOME",
                         "2.1.7",
                         "admin",
                         "secret",
                         {"PUBLIC", "Fotos M\xC3\xBCller"},
                         {"PUBLIC", "Fotos M\xC3\xBCller", "music"}};
    return FactoryState(setup, "10.0.0.5");
}

SimClock::time_point SampleNow() {
    using namespace std::chrono;
    return sys_days{2024y / January / 15} + 10h + 20min + 30s;
}

std::string ValueOf(const std::string& page, const std::string& key) {
    const std::string marker = key + "=\"";
    const size_t start = page.find(marker);
    if (start == std::string::npos)
        return "<missing>";
    // Quotes inside a value do not end it: an option list holding value="1"> runs on until a quote
    // is followed by a semicolon and the line end.
    const size_t end = page.find("\";\r\n", start + marker.size());
    if (end == std::string::npos)
        return "<unterminated>";
    return page.substr(start + marker.size(), end - start - marker.size());
}

} // namespace tessel::sim::test
