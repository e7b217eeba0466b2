#pragma once

#include "core/console/status_rules.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace tessel::cli {

// How the dialog that takes a new name words its refusals.
struct NameWording {
    const char* title;
    const char* refusedCharacter;
    const char* refusedCharacterTitle;
};
extern const NameWording CreateFolderWording;
extern const NameWording RenameFolderWording;
extern const NameWording NewAccountWording;

// The checks of the console's dialogs and pages, on what the command line gives; each says why
// the input is refused, in the console's words, or nothing when it may go to the box.

// A new folder or account name, already trimmed.
std::optional<Refusal> NewNameRefusal(std::string_view name, const NameWording& wording);
// A sleep time in minutes: digits only (it goes out as typed), 0 or 5 to 60.
std::optional<Refusal> SleepTimeRefusal(const std::string& typed);
// An FTP port: digits only (it goes out as typed), 21 or 1025 to 65500.
std::optional<Refusal> FtpPortRefusal(const std::string& typed);
// A folder to share, or to give to an FTP account: at most 12 bytes.
std::optional<Refusal> LongFolderRefusal(const std::string& folder, const char* title);
// A new share or FTP account password and its verification.
std::optional<Refusal> PasswordRefusal(std::string_view password, std::string_view verification,
                                       const char* title);

// Tells the refusal on the given standard error; the exit status of refused input.
int Refuse(std::ostream& err, const Refusal& refusal);

} // namespace tessel::cli
