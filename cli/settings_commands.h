#pragma once

#include "cli/command_registration.h"

#include <CLI/App.hpp>

namespace tessel::cli {

// tessel settings save and tessel settings diff: a box's settings as a file, and how boxes differ
// from one.
void AddSettingsCommands(CLI::App& tessel, CommandRun& run);

} // namespace tessel::cli
