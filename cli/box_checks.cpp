#include "cli/box_checks.h"

#include "cli/commands.h"
#include "core/console/disk_rules.h"
#include "core/console/ftp_rules.h"
#include "core/console/name_rules.h"
#include "platform/conversion.h"

#include <ostream>

namespace tessel::cli {
namespace {

Refusal Tell(const std::string& text, const char* title) {
    return {text, title, MessageIcon::Information};
}

// The number in a text of digits only; the conversion's own refusal otherwise.
std::optional<int> DigitsOf(const std::string& typed, std::optional<Refusal>& refusal, const char* title) {
    try {
        return DigitsToInt(typed);
    } catch (const ConversionError& error) {
        refusal = Tell(error.what(), title);
        return std::nullopt;
    }
}

} // namespace

const NameWording CreateFolderWording{"File Server", NameMessage::OnlyAlphanumeric, "File Server"};
const NameWording RenameFolderWording{"File Server", NameMessage::OnlyEnglish, "SMB Server"};
const NameWording NewAccountWording{"FTP Server", NameMessage::OnlyAlphanumeric, "FTP Server"};

std::optional<Refusal> NewNameRefusal(std::string_view name, const NameWording& wording) {
    const std::optional<NameProblem> problem = CheckNewName(name);
    if (!problem)
        return std::nullopt;
    const bool refusedCharacter = problem == NameProblem::RefusedCharacter;
    return Tell(NameProblemMessage(*problem, wording.refusedCharacter),
                refusedCharacter ? wording.refusedCharacterTitle : wording.title);
}

std::optional<Refusal> SleepTimeRefusal(const std::string& typed) {
    constexpr const char* Title = "Disk Tools";
    std::optional<Refusal> refusal;
    const std::optional<int> minutes = DigitsOf(typed, refusal, Title);
    if (minutes && !IsAcceptedSleepTime(*minutes))
        refusal = Tell("Invalid Sleep Time", Title);
    return refusal;
}

std::optional<Refusal> FtpPortRefusal(const std::string& typed) {
    constexpr const char* Title = "FTP Configuration";
    std::optional<Refusal> refusal;
    const std::optional<int> port = DigitsOf(typed, refusal, Title);
    if (port && !IsFtpPort(*port))
        refusal = Tell("Invalid port number", Title);
    return refusal;
}

std::optional<Refusal> LongFolderRefusal(const std::string& folder, const char* title) {
    if (folder.size() > MaxNameBytes)
        return Tell(NameMessage::TooLong, title);
    return std::nullopt;
}

std::optional<Refusal> PasswordRefusal(std::string_view password, std::string_view verification,
                                       const char* title) {
    if (const std::optional<const char*> problem = PasswordEntriesProblem(password, verification))
        return Tell(*problem, title);
    return std::nullopt;
}

int Refuse(std::ostream& err, const Refusal& refusal) {
    err << refusal.title << ": " << refusal.text << "\n";
    return ExitStatus::InputRefused;
}

} // namespace tessel::cli
