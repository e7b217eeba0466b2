#include "platform/user_folders.h"

namespace tessel {

// The roaming application data folder, as Windows names it in the user's environment. A path
// there is kept as UTF-8 text and handed to the file calls as such.
std::optional<std::filesystem::path> UserSettingsFolder(const EnvironmentLookup& variable) {
    if (const std::optional<std::string> appData = variable("APPDATA"); appData && !appData->empty())
        return PathFromText(*appData) / "scan-tessel";
    return std::nullopt;
}

} // namespace tessel
