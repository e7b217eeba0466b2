/*
 * Answers every call with an empty list, asking the system nothing.
 */
#include "platform/display_languages.h"

namespace tessel {

std::vector<std::string> SystemDisplayLanguages() {
    return {};
}

} // namespace tessel
