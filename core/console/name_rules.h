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

// The texts the name and password checks tell, as the console's dialogs word them.
namespace NameMessage {
constexpr const char* Empty = "Value is empty";
constexpr const char* TooLong = "Over Maximum (12 characters).";
constexpr const char* OnlyAlphanumeric = "Only alpha-numberic characters accepted (a-z, 0-9).";
constexpr const char* OnlyEnglish = "Only English characters or numbers accepted.";
constexpr const char* EntriesDiffer = "New password entries do not match!";
} // namespace NameMessage

// The message of a refused name: empty and over-long names read alike everywhere, a refused
// character gets the caller's own message.
const char* NameProblemMessage(NameProblem problem, const char* refusedCharacterMessage);

// Why a share or FTP account password and its verification are refused: either over
// MaxNameBytes, then the two differing (byte by byte). Empty passwords are allowed.
std::optional<const char*> PasswordEntriesProblem(std::string_view password, std::string_view verification);

} // namespace tessel
