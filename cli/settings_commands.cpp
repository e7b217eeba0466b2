#include "cli/settings_commands.h"

#include "cli/box_command_registration.h"
#include "cli/credentials.h"
#include "cli/request_notes.h"
#include "cli/settings_apply.h"
#include "cli/settings_box.h"
#include "cli/settings_file.h"
#include "cli/settings_output.h"
#include "cli/usage_error.h"
#include "core/console/page_tabs.h"
#include "platform/file_bytes.h"
#include "platform/user_folders.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>

namespace tessel::cli {
namespace {

struct SaveOptions {
    LoginOptions login;
    std::optional<std::string> output;
    bool withSecrets = false;
};

struct DiffOptions {
    LoginOptions login;
    std::string file;
    // The file, read once before any box is.
    std::shared_ptr<const BoxSettings> settings;
};

struct ApplyOptions {
    LoginOptions login;
    std::string file;
    std::shared_ptr<const BoxSettings> settings;
    bool dryRun = false;
    bool yes = false;
};

int RunSave(const SaveOptions& options, CommandEnvironment& environment) {
    BoxSession session(environment, CredentialsFrom(options.login, environment), StatusPageIndex);
    int status = ExitStatus::Done;
    const std::optional<BoxSettings> settings = ReadBoxSettings(session, AccountDetails::Read, status);
    if (!settings)
        return status;
    const std::string text = SettingsFileText(*settings, options.withSecrets);
    if (!options.output) {
        environment.out << text;
        return ExitStatus::Done;
    }
    const FileReaders readers = options.withSecrets ? FileReaders::OwnerOnly : FileReaders::AsUsual;
    if (const std::string reason = WriteTextFile(*options.output, text, readers); !reason.empty()) {
        environment.err << "cannot write " << *options.output << ": " << reason << "\n";
        return ExitStatus::InputRefused;
    }
    // Told even with --quiet: the user must know that the file is one to guard.
    if (options.withSecrets)
        environment.err << *options.output << " holds the FTP accounts' passwords in clear; "
                        << OwnerOnlyReaders << "\n";
    Note(environment, "Saved the settings of " + session.address() + " to " + *options.output + ".");
    return ExitStatus::Done;
}

int RunDiff(const DiffOptions& options, CommandEnvironment& environment) {
    BoxSession session(environment, CredentialsFrom(options.login, environment), StatusPageIndex);
    int status = ExitStatus::Done;
    const std::optional<BoxSettings> box =
        ReadBoxSettings(session, DetailsNamedBy(*options.settings), status);
    if (!box)
        return status;
    const std::vector<SettingDifference> differences = DiffSettings(*options.settings, *box);
    environment.out << DifferencesText(differences);
    return differences.empty() ? ExitStatus::Done : ExitStatus::Refused;
}

int RunApply(const ApplyOptions& options, CommandEnvironment& environment) {
    BoxSession session(environment, CredentialsFrom(options.login, environment), StatusPageIndex);
    return ApplySettings(
        *options.settings, session,
        {.dryRun = options.dryRun, .yes = options.yes, .passwordStdin = options.login.passwordStdin});
}

// The file's settings; none, with what is wrong told, when it cannot be read or taken.
std::optional<BoxSettings> ReadSettingsFile(const std::string& path, std::ostream& err) {
    const std::optional<std::string> text = ReadFileBytes(PathFromText(path));
    if (!text) {
        err << "cannot read " << path << "\n";
        return std::nullopt;
    }
    try {
        return ParseSettingsFile(*text);
    } catch (const SettingsFileError& error) {
        err << path << ": " << error.what() << "\n";
        return std::nullopt;
    }
}

// As RunOnEachBox, once the file has been read: a file tessel cannot take stops the command
// before any box is asked anything.
template <typename Options>
void RunWithFileWhenChosen(CLI::App& command, CommandRun& run, CommandBody<Options> body,
                           const std::shared_ptr<Options>& options,
                           std::optional<OwnStatusWord> own = std::nullopt) {
    auto eachBox = std::make_shared<CommandRun>();
    RunOnEachBox<Options>(command, *eachBox, body, options, own);
    command.parse_complete_callback([&run, eachBox, options] {
        run = [eachBox, options](CommandEnvironment& environment) {
            std::optional<BoxSettings> settings = ReadSettingsFile(options->file, environment.err);
            if (!settings)
                return ExitStatus::InputRefused;
            options->settings = std::make_shared<const BoxSettings>(std::move(*settings));
            return (*eachBox)(environment);
        };
    });
}

} // namespace

void AddSettingsCommands(CLI::App& tessel, CommandRun& run) {
    CLI::App* settings = AddCommandGroup(tessel, "settings",
                                         "save a box's settings as a file, compare boxes with one, apply it");

    auto save = std::make_shared<SaveOptions>();
    CLI::App* saveCommand =
        settings->add_subcommand("save", "write every setting of the box the console can change");
    AddLoginOptions(*saveCommand, save->login);
    // One box, one file.
    for (const char* severalBoxes : {"--all", "--jobs"})
        saveCommand->remove_option(saveCommand->get_option(severalBoxes));
    saveCommand->add_option("--output", save->output, "the file to write (default: standard output)")
        ->type_name("FILE");
    saveCommand->add_flag("--with-secrets", save->withSecrets,
                          "write the FTP accounts' passwords too, into a file only its owner may read");
    AddHelpNote(*saveCommand,
                "The file is TOML, commented, the same for the same box byte for byte; it holds no address,\n"
                "no IP configuration and no administrator password, and passwords only with --with-secrets\n"
                "(which needs --output). See SETTINGS FILE in man tessel.");
    RunWhenChosen(*saveCommand, run, [save](CommandEnvironment& environment) {
        LoginOptions& login = save->login;
        if (login.boxes.many())
            throw UsageError("save reads one box");
        if (save->withSecrets && !save->output)
            throw UsageError("--with-secrets writes a file: give --output FILE");
        login.address = login.boxes.words.empty() ? std::string() : login.boxes.words.front();
        return RunSave(*save, environment);
    });

    auto diff = std::make_shared<DiffOptions>();
    CLI::App* diffCommand =
        settings->add_subcommand("diff", "tell each setting of the file that a box does not have");
    diffCommand->add_option("FILE", diff->file, "the settings file")->required();
    AddLoginOptions(*diffCommand, diff->login);
    AddHelpNote(*diffCommand,
                "A line per setting that differs, with the file's value and the box's. Exit status "
                "0 when no box\ndiffers, 1 when one does (or refused the login), others as "
                "tessel --help lists them.");
    // A box that differs has not failed.
    RunWithFileWhenChosen(*diffCommand, run, RunDiff, diff, OwnStatusWord{ExitStatus::Refused, "differ"});

    auto apply = std::make_shared<ApplyOptions>();
    CLI::App* applyCommand =
        settings->add_subcommand("apply", "send a box the commands that make it match the file");
    applyCommand->add_option("FILE", apply->file, "the settings file")->required();
    AddLoginOptions(*applyCommand, apply->login);
    applyCommand->add_flag("--dry-run", apply->dryRun, "print what would change, send nothing");
    AddYesFlag(*applyCommand, apply->yes);
    AddHelpNote(*applyCommand,
                "Only the settings that differ are sent, each value checked as the console checks it first;\n"
                "the DHCP server and the names go last. A line per change on standard output; a folder or\n"
                "account the file's list lacks is deleted only once confirmed (--yes). A new FTP account\n"
                "without a password in the file takes one as ftp account set --password does, or is left\n"
                "out. Exit status 0 when the box matches the file, 1 when a setting still differs.");
    RunWithFileWhenChosen(*applyCommand, run, RunApply, apply);
}

} // namespace tessel::cli
