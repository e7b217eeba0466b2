/*
 * Keeps a simulated box's folders as real directories under one host folder. Names pass
 * IsSafeFolderName before they are joined to the disk path, so a name cannot lead out of it.
 * Removing a folder and formatting share one way of deleting: a rename to a numbered name beside
 * the disk, which decides success, then a recursive delete whose outcome is not reported.
 */
#include "sim/box_disk.h"

#include "sim/text_rules.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <system_error>

namespace tessel::sim {
namespace {

namespace fs = std::filesystem;

// Removed folders wait beside the disk folder, never inside it, until they are deleted.
fs::path SetAside(const std::string& disk) {
    // Atomic and shared by the whole process, so concurrent callers get different numbers: the
    // first removal on "/d/box" goes to "/d/box.removing-1". The name has the same parent as the
    // disk, because rename() cannot move a directory to another file system.
    static std::atomic<unsigned> serial{0};
    return fs::path(disk + ".removing-" + std::to_string(++serial));
}

// Deleting the set-aside copy may fail half-way; the box has let go of it already.
void DeleteSetAside(const fs::path& aside) {
    std::error_code ignored;
    fs::remove_all(aside, ignored);
}

} // namespace

bool IsSafeFolderName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

bool MakeDiskFolder(const std::string& disk, const std::string& name) {
    std::error_code error;
    // create_directory also returns false, without an error, when the directory exists already, so
    // a duplicate name is refused.
    return !disk.empty() && IsSafeFolderName(name) && fs::create_directory(fs::path(disk) / name, error);
}

bool RenameDiskFolder(const std::string& disk, const std::string& oldName, const std::string& newName) {
    if (disk.empty() || !IsSafeFolderName(oldName) || !IsSafeFolderName(newName))
        return false;
    const fs::path target = fs::path(disk) / newName;
    std::error_code error;
    // rename() would replace an empty directory of that name; the box never does.
    if (fs::symlink_status(target, error).type() != fs::file_type::not_found)
        return false;
    fs::rename(fs::path(disk) / oldName, target, error);
    return !error;
}

bool RemoveDiskFolder(const std::string& disk, const std::string& name) {
    if (disk.empty() || !IsSafeFolderName(name))
        return false;
    const fs::path aside = SetAside(disk);
    std::error_code error;
    fs::rename(fs::path(disk) / name, aside, error);
    if (error)
        return false;
    DeleteSetAside(aside);
    return true;
}

bool FormatDisk(const std::string& disk) {
    if (disk.empty())
        return false;
    const fs::path aside = SetAside(disk);
    std::error_code error;
    fs::rename(disk, aside, error);
    if (error)
        return false;
    if (!fs::create_directory(disk, error)) {
        // Moves the old folder back, so that a format that fails here keeps the contents.
        fs::rename(aside, disk, error);
        return false;
    }
    // The old folder's permissions have to be read before the set-aside copy is deleted. A failure
    // here does not make the format fail.
    fs::permissions(disk, fs::status(aside, error).permissions(), error);
    DeleteSetAside(aside);
    return true;
}

std::optional<std::vector<std::string>> PrepareDisk(const std::string& disk,
                                                    const std::vector<std::string>& seeds) {
    std::error_code error;
    fs::create_directories(disk, error);
    if (error || !fs::is_directory(disk, error))
        return std::nullopt;
    std::vector<std::string> folders;
    for (const auto& seed : seeds) {
        if (!IsSafeFolderName(seed))
            return std::nullopt;
        // A directory that exists already is no error, so contents from an earlier run stay. A
        // seed listed twice gets this far and is then refused by the search in `folders`.
        fs::create_directory(fs::path(disk) / seed, error);
        if (error || std::find(folders.begin(), folders.end(), seed) != folders.end())
            return std::nullopt;
        folders.push_back(seed);
    }
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(disk, error)) {
        const std::string name = entry.path().filename().string();
        // A name the state page could not carry stays on the disk, unseen.
        const bool showable = name.find_first_of("\"<>") == std::string::npos && !HasControlByte(name);
        if (entry.is_directory() && showable &&
            std::find(folders.begin(), folders.end(), name) == folders.end())
            found.push_back(name);
    }
    if (error)
        return std::nullopt;
    // Directory iteration has no defined order, so the extra names are sorted to give a repeatable
    // list: seeds "b", "a" and found "d", "c" become b, a, c, d.
    std::sort(found.begin(), found.end());
    folders.insert(folders.end(), found.begin(), found.end());
    return folders;
}

} // namespace tessel::sim
