#include "cli/command_registration.h"
#include "cli/plain_text.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>
#include <ostream>

namespace tessel::cli {
namespace {

// The user a box is logged in to with when no --user is given.
std::string UserOf(const NamedBox& box, const CliConfig& config) {
    // A box's own user wins, then the config's general user, then DefaultUser, so the result is
    // there even when neither is set.
    return box.user.value_or(config.user.value_or(DefaultUser));
}

std::string BoxesJson(const CliConfig& config) {
    nlohmann::json boxes = nlohmann::json::array();
    for (const NamedBox& box : config.boxes)
        boxes.push_back({{"name", box.name}, {"address", box.address}, {"user", UserOf(box, config)}});
    // The indent of -1 keeps the array on one line. With the replace handler, invalid UTF-8 in a
    // value becomes a replacement character instead of making dump throw.
    return boxes.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

struct BoxesOptions {
    bool names = false;
    OutputForm form = OutputForm::Text;
};

// The boxes the config file names: a table, their names alone (for completion), or JSON.
int RunBoxes(const BoxesOptions& options, CommandEnvironment& environment) {
    const CliConfig& config = environment.config;
    std::ostream& out = environment.out;
    // JSON is tested first, so --names has no effect on it.
    if (options.form == OutputForm::Json) {
        out << BoxesJson(config) << "\n";
        return ExitStatus::Done;
    }
    for (const NamedBox& box : config.boxes) {
        out << box.name;
        if (!options.names)
            out << "\t" << box.address << "\t" << PlainField(UserOf(box, config));
        out << "\n";
    }
    return ExitStatus::Done;
}

} // namespace

void AddBoxesCommand(CLI::App& tessel, CommandRun& run) {
    // Parsing writes into these fields after this function has returned, so they are held by a
    // shared pointer and not by a local object.
    auto options = std::make_shared<BoxesOptions>();
    CLI::App* command = tessel.add_subcommand(
        "boxes", "list the boxes named in the config file by name: name, address and user, tab-separated");
    command->add_flag("--names", options->names, "print the names alone, one a line");
    AddJsonOption(*command, options->form);
    RunWhenChosen(*command, run, RunBoxes, options);
}

} // namespace tessel::cli
