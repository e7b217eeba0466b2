#pragma once

#include "cli/settings_model.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace tessel::cli {

// The version of the settings file's format that this tessel writes and reads.
constexpr int SettingsFormatVersion = 1;

// A settings file tessel cannot take: "line 4, column 1: unknown key 'hots' in [names]".
class SettingsFileError final : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The settings a file names, in the file's order. Keys the format does not have, values of the
// wrong kind, a missing or other format version and a folder or account named twice are refused
// with their line and column, so that a typo is told instead of quietly left out of every compare.
BoxSettings ParseSettingsFile(std::string_view text);

// The box's settings as a settings file, TOML with a comment for each key: the same settings give
// the same text, byte for byte, so that the file can be kept in version control. Passwords are
// written only when withSecrets is set.
std::string SettingsFileText(const BoxSettings& box, bool withSecrets);

} // namespace tessel::cli
