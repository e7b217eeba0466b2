/*
 * Tries XDG_CONFIG_HOME first, then HOME; a variable set to an empty string counts as unset, so no
 * path starts from an empty base.
 */
#include "platform/user_folders.h"

namespace tessel {

std::optional<std::filesystem::path> UserSettingsFolder(const EnvironmentLookup& variable) {
    if (const std::optional<std::string> config = variable("XDG_CONFIG_HOME"); config && !config->empty())
        return PathFromText(*config) / "scan-tessel";
    if (const std::optional<std::string> home = variable("HOME"); home && !home->empty())
        return PathFromText(*home) / ".config" / "scan-tessel";
    return std::nullopt;
}

} // namespace tessel
