#include "cli/command_registration.h"
#include "cli/credentials.h"
#include "cli/json_text.h"
#include "cli/password_source.h"
#include "cli/usage_error.h"
#include "platform/drive_mapping.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <nlohmann/json.hpp>
#include <ostream>

namespace tessel::cli {
namespace {

struct MountOptions {
    std::string address;
    std::string folder;
    std::optional<std::string> letter;
    bool reconnect = false;
    bool passwordStdin = false;
    OutputForm output = OutputForm::Text;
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

// The exit status of a mapping's result code, by who stood in its way: the box refusing the login,
// a share or drive letter that cannot be used, a box that cannot be reached, a mapping given up, or
// this PC itself. The message tells the code.
int ExitStatusOf(uint32_t code) {
    switch (code) {
    case DriveResult::NoError:
        return ExitStatus::Done;
    case DriveResult::AccessDenied:
    case DriveResult::InvalidPassword:
        return ExitStatus::Refused;
    case DriveResult::BadDeviceType:
    case DriveResult::BadNetName:
    case DriveResult::AlreadyAssigned:
    case DriveResult::BadDevice:
    case DriveResult::DeviceAlreadyRemembered:
    case DriveResult::ExtendedError:
        return ExitStatus::InputRefused;
    case DriveResult::Busy:
    case DriveResult::NoNetwork:
        return ExitStatus::Unreachable;
    case DriveResult::Cancelled:
        return ExitStatus::NothingDone;
    default:
        return ExitStatus::Internal;
    }
}

constexpr const char* MountHelpNote =
    "Exit status by the drive mapping's result code, which the message tells as \"(code N)\":\n"
    "  0   done (0)\n"
    "  1   the box refused the login or the share: access denied (5), wrong password (86)\n"
    "  2   the share or the drive letter cannot be used: no such share, or the box serves none (67),\n"
    "      not a disk share (66), the letter is in use (85, 1202), no letter free (1200); or the box\n"
    "      answered in a way this PC does not take, as an SMB1-only box does (1208)\n"
    "  3   the box cannot be reached or is busy (1222, 170)\n"
    "  6   the mapping was cancelled (1223)\n"
    "  70  this PC could not map the drive: a network component has not started (1203), the\n"
    "      profile or the drive link cannot be written (1204, 1205, 1206), any other code\n"
    "With --json a mapped drive prints {\"drive\", \"share\", \"code\", \"result\"}. With --verbose\n"
    "a failed mapping also prints the system's own words for it.";

// What a mapped drive prints: the drive, the share and the mapping's result.
std::string MappedDrive(const DriveConnection& connection, uint32_t code, OutputForm form) {
    if (form == OutputForm::Json) {
        nlohmann::ordered_json json = {{"drive", connection.localName},
                                       {"share", WithInvalidBytesReplaced(connection.remoteName)},
                                       {"code", code},
                                       {"result", DriveResultMessage(code)}};
        return json.dump() + "\n";
    }
    return connection.localName + " " + connection.remoteName + ": " + DriveResultMessage(code) + "\n";
}

int RunMount(const MountOptions& options, CommandEnvironment& environment) {
    MappingNetworkDrives& drives = environment.drives;
    std::ostream& err = environment.err;
    const char letter = ChosenLetter(options, drives);
    if (letter == '\0') {
        err << "Please Select Disk Name! (no drive letter from Z to D is free; code "
            << DriveResult::BadDevice << ")\n";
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
        // The system's own words would only say the message again, or less clearly.
        if (environment.verbose && !mapping.detail.empty())
            err << mapping.detail << "\n";
        if (mapping.code == DriveResult::ExtendedError)
            err << OldProtocolHint;
        return ExitStatusOf(mapping.code);
    }
    environment.out << MappedDrive(connection, mapping.code, options.output);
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
    AddJsonOption(*command, options->output);
    AddHelpNote(*command, MountHelpNote);
    RunWhenChosen(*command, run, RunMount, options);
}

} // namespace tessel::cli
