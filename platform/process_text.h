#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tessel {

// The process's own environment and arguments as UTF-8 text, whatever the system keeps them in: on
// POSIX the bytes as they are; on Windows the UTF-16 originals converted, so a password or a file
// name outside the ANSI code page arrives whole.
std::optional<std::string> ProcessVariable(const std::string& name);
std::vector<std::string> ProcessArguments(int argc, char* argv[]);

} // namespace tessel
