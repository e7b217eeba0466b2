#pragma once

#include <string>
#include <vector>

namespace tessel {

// The display languages the user chose in the system's own settings, most wanted first, as locale
// names ("ja_JP", "pt_BR"). Windows sets no locale variables, so there these stand in for them;
// elsewhere the locale variables are the desktop's choice and this is empty.
std::vector<std::string> SystemDisplayLanguages();

} // namespace tessel
