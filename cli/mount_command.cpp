#include "cli/commands.h"
#include "cli/credentials.h"
#include "cli/password_source.h"
#include "cli/usage_error.h"
#include "platform/drive_mapping.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <ostream>

namespace tessel::cli {
namespace {

struct MountOptions {
    std::string address;
    std::string folder;
    std::optional<std::string> letter;
    bool reconnect = false;
    bool passwordStdin = false;
};

char ChosenLetter(const MountOptions& options, NetworkDriveService& drives) {
    if (const std::optional<std::string>& chosen = options.letter) {
        // Typed as the user likes it: "z", "Z" and "z:" are the same drive.
        std::string typed = *chosen;
        if (!typed.empty())
            typed[0] = char(std::toupper(static_cast<unsigned char>(typed[0])));
        const std::optional<char> letter = DriveLetterOf(typed + (typed.size() == 1 ? ":" : ""));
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

int RunMount(const MountOptions& options, CommandEnvironment& environment) {
    MappingNetworkDrives& drives = environment.drives;
    std::ostream& err = environment.err;
    const char letter = ChosenLetter(options, drives);
    if (letter == '\0') {
        err << "Please Select Disk Name! (no drive letter from Z to D is free)\n";
        return ExitStatusOf(DriveResult::BadDevice);
    }
    const std::string address = ResolveBox(options.address, std::nullopt, environment).address;
    const DriveConnection connection = ShareConnection(address, letter, options.folder);
    // The password is read only when the box asks for one: a password the desktop keyring kept
    // needs none. GVfs asks for public folders too, offering a login without password; with no
    // terminal and no password given (a logon entry, a script) that is the login it gets.
    const SharePassword password = [&] {
        return ReadPassword(environment, options.passwordStdin,
                            "Password for " + connection.remoteName + ": ")
            .value_or(std::string());
    };
    const DriveMapping mapping = drives.map(connection, password, options.reconnect);
    if (mapping.code != DriveResult::NoError) {
        err << connection.remoteName << ": " << DriveResultMessage(mapping.code) << " (code "
            << unsigned(mapping.code) << ")\n";
        if (!mapping.detail.empty())
            err << mapping.detail << "\n";
        if (mapping.code == DriveResult::ExtendedError)
            err << OldProtocolHint;
        return ExitStatusOf(mapping.code);
    }
    environment.out << connection.localName << " " << connection.remoteName << ": "
                    << DriveResultMessage(mapping.code) << "\n";
    return ExitStatus::Done;
}

} // namespace

void AddMountCommand(CLI::App& tessel, CommandRun& run) {
    auto options = std::make_shared<MountOptions>();
    CLI::App* command = tessel.add_subcommand("mount", "map a shared folder of a box to a drive letter");
    command->add_option("ADDRESS", options->address, "the box's IPv4 address, or its name in the config file")
        ->required();
    command->add_option("SHARE", options->folder, "the shared folder")->required();
    command->add_option("--letter", options->letter,
                        "the drive letter, D to Z (default: the highest free one)");
    command->add_flag("--reconnect", options->reconnect, "map the drive again at every logon");
    command->add_flag("--password-stdin", options->passwordStdin,
                      "read the share's password from the first line of standard input");
    RunWhenChosen(*command, run, RunMount, options);
}

} // namespace tessel::cli
