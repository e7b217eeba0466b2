/*
 * Checks names and passwords before they go to the box, and holds the wording each dialog uses
 * when it refuses a name. FindNameProblem decides what is wrong, and CheckNewName turns that into
 * a translated message through a NameWording. Sizes are counted in bytes, and the functions keep
 * no state between calls. CheckNewName does not trim, so its caller runs TrimSpaceAndControls
 * first.
 */
#include "core/console/name_rules.h"

#include <algorithm>
#include <string>

namespace tessel {
namespace {

constexpr unsigned char LastBlankByte = ' ';
constexpr const char* FtpFoldersTitle = TextKey("Modify FTP Account Folder List");

// The cast matters where char is signed: bytes from 128 up would be negative there and count as
// blanks, which would strip the ends of non-ASCII text.
bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= LastBlankByte;
}

bool IsNameCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
           c == '_' || c == '=';
}

} // namespace

std::string TrimSpaceAndControls(std::string_view text) {
    const auto first = std::find_if_not(text.begin(), text.end(), IsBlank);
    // base() turns the reverse hit into the position just past the last kept byte. In a text of
    // blanks alone, first is the end and last the beginning, so the comparison below gives an
    // empty string.
    const auto last = std::find_if_not(text.rbegin(), text.rend(), IsBlank).base();
    return first < last ? std::string(first, last) : std::string();
}

bool HasName(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::optional<char> FirstInvalidNameCharacter(std::string_view name) {
    // An empty name has no bad character and passes here, so emptiness needs its own check.
    const auto bad = std::find_if_not(name.begin(), name.end(), IsNameCharacter);
    if (bad == name.end())
        return std::nullopt;
    return *bad;
}

std::optional<NameProblem> FindNameProblem(std::string_view name) {
    if (name.empty())
        return NameProblem::Empty;
    // Length comes before characters: a name of 13 bytes that also holds a refused character is
    // reported as too long.
    if (name.size() > MaxNameBytes)
        return NameProblem::TooLong;
    if (FirstInvalidNameCharacter(name))
        return NameProblem::RefusedCharacter;
    return std::nullopt;
}

const NameWording CreateFolderWording{TextKey("File Server"), NameMessage::OnlyAlphanumeric,
                                      TextKey("File Server")};
// Here the two titles differ: an empty or too long name is told under "File Server", a refused
// character under "SMB Server".
const NameWording RenameFolderWording{TextKey("File Server"), NameMessage::OnlyEnglish,
                                      TextKey("SMB Server")};
const NameWording NewAccountWording{TextKey("FTP Server"), NameMessage::OnlyAlphanumeric,
                                    TextKey("FTP Server")};
const NameWording CreateFtpFolderWording{FtpFoldersTitle, NameMessage::OnlyAlphanumeric, FtpFoldersTitle};
const NameWording RenameFtpFolderWording{FtpFoldersTitle, NameMessage::OnlyAlphanumeric, FtpFoldersTitle};

std::optional<Refusal> CheckNewName(std::string_view name, const NameWording& wording) {
    const std::optional<NameProblem> problem = FindNameProblem(name);
    if (!problem)
        return std::nullopt;
    switch (*problem) {
    case NameProblem::Empty:
        return TranslatedRefusal(NameMessage::Empty, wording.title);
    case NameProblem::TooLong:
        return TranslatedRefusal(NameMessage::TooLong, wording.title);
    case NameProblem::RefusedCharacter:
        break;
    }
    return TranslatedRefusal(wording.refusedCharacter, wording.refusedCharacterTitle);
}

std::optional<Refusal> CheckFolderLength(std::string_view folder, const char* title) {
    if (folder.size() > MaxNameBytes)
        return TranslatedRefusal(NameMessage::TooLong, title);
    return std::nullopt;
}

std::optional<Refusal> CheckPasswordEntries(std::string_view password, std::string_view verification,
                                            const char* title) {
    // Length is tested before equality, so a 13-byte password with a different verification is
    // told as too long.
    if (password.size() > MaxNameBytes || verification.size() > MaxNameBytes)
        return TranslatedRefusal(NameMessage::TooLong, title);
    if (password != verification)
        return TranslatedRefusal(NameMessage::EntriesDiffer, title);
    return std::nullopt;
}

} // namespace tessel
