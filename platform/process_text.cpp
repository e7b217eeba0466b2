/*
 * Reads environment and arguments as plain bytes; an unset variable gives nullopt, a set but empty
 * one an empty string.
 */
#include "platform/process_text.h"

#include <cstdlib>

namespace tessel {

std::optional<std::string> ProcessVariable(const std::string& name) {
    if (const char* value = std::getenv(name.c_str()))
        return value;
    return std::nullopt;
}

std::vector<std::string> ProcessArguments(int argc, char* argv[]) {
    return {argv, argv + argc};
}

} // namespace tessel
