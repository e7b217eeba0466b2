#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/password_source.h"
#include "platform/gio_network_drives.h"

#include <cstdio>

namespace tessel::cli {
namespace {

char ChosenLetter(const Arguments& arguments, NetworkDriveService& drives) {
    if (const std::optional<std::string> chosen = arguments.option("--letter")) {
        const std::optional<char> letter = DriveLetterOf(*chosen + (chosen->size() == 1 ? ":" : ""));
        if (!letter || *letter < 'D' || chosen->size() > 2)
            throw UsageError("--letter takes a drive letter from D to Z");
        return *letter;
    }
    const std::vector<char> free = FreeDriveLetters(drives);
    return free.empty() ? '\0' : free.front();
}

// The usual reason a box's share cannot be mounted although the box answers.
constexpr const char* OldProtocolHint =
    "If the box is an older one, it may speak only SMB1 (NT1), which this PC's Samba client refuses\n"
    "by default. See \"Boxes that speak only SMB1\" in the README for how to allow it and what that costs.\n";

// Result codes from 1200 up do not fit an exit status; they lose their thousand.
int ExitStatusOf(uint32_t code) {
    return int(code >= 1000 ? code - 1000 : code);
}

} // namespace

int RunMount(const std::vector<std::string>& words) {
    const Arguments arguments(words, {"--letter"}, {"--reconnect", "--password-stdin"});
    const std::string& address = arguments.required(0, "ADDRESS");
    const std::string& folder = arguments.required(1, "SHARE");
    GioNetworkDrives drives(DriveFolders::ForCurrentUser(), CompanionCommandPath());
    const char letter = ChosenLetter(arguments, drives);
    if (letter == '\0') {
        std::fprintf(stderr, "Please Select Disk Name! (no drive letter from Z to D is free)\n");
        return ExitStatusOf(DriveResult::BadDevice);
    }
    const DriveConnection connection = ShareConnection(address, letter, folder);
    // The password is read only when the box asks for one: a public folder, or a password the
    // desktop keyring kept, needs none.
    const bool fromStdin = arguments.flag("--password-stdin");
    const DriveMapping mapping = drives.map(
        connection, [&] { return ReadPassword(fromStdin, "Password for " + connection.remoteName + ": "); },
        arguments.flag("--reconnect"));
    if (mapping.code != DriveResult::NoError) {
        std::fprintf(stderr, "%s: %s (code %u)\n", connection.remoteName.c_str(),
                     DriveResultMessage(mapping.code), unsigned(mapping.code));
        if (!mapping.detail.empty())
            std::fprintf(stderr, "%s\n", mapping.detail.c_str());
        if (mapping.code == DriveResult::ExtendedError)
            std::fprintf(stderr, "%s", OldProtocolHint);
        return ExitStatusOf(mapping.code);
    }
    std::printf("%s %s: %s\n", connection.localName.c_str(), connection.remoteName.c_str(),
                DriveResultMessage(mapping.code));
    return 0;
}

} // namespace tessel::cli
