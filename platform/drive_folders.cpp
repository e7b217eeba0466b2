/*
 * Works out where drive links and autostart entries live, and reads a drive's state from its link
 * alone. Each letter maps to a symbolic link of that name in the links folder, so no mount is
 * consulted.
 */
#include "platform/drive_mapping.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace tessel {
namespace {

namespace fs = std::filesystem;

// The user's home from the password database, for a session that has no HOME.
std::string HomeOfUser() {
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "/";
}

std::string XdgFolder(const char* variable, const char* fallbackUnderHome) {
    // The XDG rules accept only absolute paths, so an empty or relative value falls back to the
    // default.
    if (const char* value = std::getenv(variable); value && *value == '/')
        return value;
    const char* home = std::getenv("HOME");
    return (fs::path(home ? home : HomeOfUser()) / fallbackUnderHome).string();
}

} // namespace

DriveFolders DriveFolders::ForCurrentUser() {
    return DriveFolders{fs::path(XdgFolder("XDG_DATA_HOME", ".local/share")) / "scan-tessel" / "drives",
                        fs::path(XdgFolder("XDG_CONFIG_HOME", ".config")) / "autostart"};
}

fs::path DriveLinkOf(const DriveFolders& folders, char letter) {
    return folders.links / std::string(1, letter);
}

DriveType DriveTypeOfLink(const DriveFolders& folders, const std::string& rootPath) {
    const std::optional<char> letter = DriveLetterOf(rootPath);
    std::error_code error;
    // symlink_status() does not follow the link, so one whose share is gone still counts: "z:\"
    // looks for the link "Z".
    if (letter && fs::is_symlink(fs::symlink_status(DriveLinkOf(folders, *letter), error)))
        return DriveType::Remote;
    return DriveType::NoRootDirectory;
}

std::string CompanionCommandPath() {
    std::error_code error;
    const fs::path running = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        if (running.filename() == "tessel")
            return running.string();
        // A program at /opt/bin/viewer gives /opt/bin/tessel, if that exists.
        const fs::path beside = running.parent_path() / "tessel";
        if (fs::exists(beside, error))
            return beside.string();
    }
    return "tessel";
}

} // namespace tessel
