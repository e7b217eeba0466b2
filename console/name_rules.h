#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tessel {

// Folder and FTP account names hold at most this many bytes; so do share and account passwords.
constexpr size_t MaxNameBytes = 12;

// The text without its leading and trailing blanks and control characters (bytes up to 32).
std::string TrimBlanks(std::string_view text);

// The first character outside the name rule of hosts, groups, folders and accounts (digits,
// ASCII letters, "-", "_", "="), if any.
std::optional<char> FirstInvalidNameCharacter(std::string_view name);

// Why a new folder or account name is refused, in the order the checks run.
enum class NameProblem { Empty, TooLong, RefusedCharacter };

// Checks a name already trimmed: empty, then over MaxNameBytes, then a refused character.
std::optional<NameProblem> CheckNewName(std::string_view name);

} // namespace tessel
