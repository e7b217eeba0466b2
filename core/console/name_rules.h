#pragma once

#include "core/console/refusal.h"
#include "platform/text_key.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel {

// Folder and FTP account names hold at most this many bytes; so do share and account passwords.
constexpr size_t MaxNameBytes = 12;

// The text without its leading and trailing blanks and control characters (bytes up to 32).
std::string TrimSpaceAndControls(std::string_view text);

// Whether the names hold this one, byte for byte, as the box tells its folders and shares apart.
bool HasName(const std::vector<std::string>& names, std::string_view name);

// The first character outside the name rule of hosts, groups, folders and accounts (digits,
// ASCII letters, "-", "_", "="), if any.
std::optional<char> FirstInvalidNameCharacter(std::string_view name);

// Why a new folder or account name is refused, in the order the checks run.
enum class NameProblem { Empty, TooLong, RefusedCharacter };

// What is wrong with a name already trimmed: empty, then over MaxNameBytes, then a refused
// character, in that order.
std::optional<NameProblem> FindNameProblem(std::string_view name);

// The texts the name and password checks tell, as the console's dialogs word them.
namespace NameMessage {
constexpr const char* Empty = TextKey("Value is empty");
constexpr const char* TooLong = TextKey("Over Maximum (12 characters).");
constexpr const char* OnlyAlphanumeric = TextKey("Only alpha-numberic characters accepted (a-z, 0-9).");
constexpr const char* OnlyEnglish = TextKey("Only English characters or numbers accepted.");
constexpr const char* EntriesDiffer = TextKey("New password entries do not match!");
} // namespace NameMessage

// How a dialog that takes a new name words its refusals: the title of its messages, its message
// for a refused character, and that message's own title.
struct NameWording {
    const char* title;
    const char* refusedCharacter;
    const char* refusedCharacterTitle;
};
extern const NameWording CreateFolderWording;    // File Server: a new folder
extern const NameWording RenameFolderWording;    // File Server: a folder's new name
extern const NameWording NewAccountWording;      // FTP Server: a new account
extern const NameWording CreateFtpFolderWording; // Modify FTP: a new folder
extern const NameWording RenameFtpFolderWording; // Modify FTP: a folder's new name

// A new folder or account name, already trimmed, in the words of the dialog that takes it.
std::optional<Refusal> CheckNewName(std::string_view name, const NameWording& wording);

// A folder to share, or to give to an FTP account: at most MaxNameBytes, counted as the box sent it.
std::optional<Refusal> CheckFolderLength(std::string_view folder, const char* title);

// A share or FTP account password and its verification: neither over MaxNameBytes, then the two
// equal (byte by byte). Empty passwords are allowed.
std::optional<Refusal> CheckPasswordEntries(std::string_view password, std::string_view verification,
                                            const char* title);

} // namespace tessel
