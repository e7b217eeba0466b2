#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tessel {

// The value of an environment variable; none when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

// The folder where the programs keep the user's own settings, found through the environment as
// the system's convention has it: "$XDG_CONFIG_HOME/scan-tessel" or "~/.config/scan-tessel" on
// POSIX, "%APPDATA%\scan-tessel" on Windows. None when the environment names no such place.
std::optional<std::filesystem::path> UserSettingsFolder(const EnvironmentLookup& variable);

// A path as UTF-8 text and back: the programs keep paths as UTF-8 text, whatever the system's own
// code page for file names is.
inline std::string PathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}
inline std::filesystem::path PathFromText(std::string_view utf8) {
    return std::u8string(utf8.begin(), utf8.end());
}

} // namespace tessel
