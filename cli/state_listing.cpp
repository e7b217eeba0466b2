#include "cli/state_listing.h"

#include "net/box_state.h"

#include <algorithm>
#include <cctype>

namespace tessel::cli {
namespace {

constexpr std::string_view Blank = "&nbsp;";
constexpr std::string_view OptionEnd = "</option>";
constexpr std::string_view TagEnd = "\">";

bool IsKeyCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

std::string Asterisks(size_t count) {
    return std::string(count, '*');
}

// An account list entry shows name, blanks, password, blanks, ...: the password is the second
// run of text between the "&nbsp;" runs of each option's display text.
std::string MaskAccountPasswords(std::string list) {
    size_t position = 0;
    while ((position = list.find(TagEnd, position)) != std::string::npos) {
        const size_t displayEnd = list.find(OptionEnd, position);
        size_t cursor = list.find(Blank, position);
        if (displayEnd == std::string::npos || cursor == std::string::npos || cursor > displayEnd)
            break;
        while (list.compare(cursor, Blank.size(), Blank) == 0)
            cursor += Blank.size();
        const size_t passwordEnd = std::min(list.find(Blank, cursor), displayEnd);
        list.replace(cursor, passwordEnd - cursor, Asterisks(passwordEnd - cursor));
        position = list.find(OptionEnd, cursor);
        if (position == std::string::npos)
            break;
    }
    return list;
}

} // namespace

bool IsStateKeyName(std::string_view key) {
    return !key.empty() && std::all_of(key.begin(), key.end(), IsKeyCharacter);
}

std::vector<std::string> MissingKeys(std::string_view page, const std::vector<std::string>& keys) {
    const std::vector<std::string> present = StateKeys(page);
    std::vector<std::string> missing;
    for (const std::string& key : keys) {
        if (std::find(present.begin(), present.end(), key) == present.end())
            missing.push_back(key);
    }
    return missing;
}

std::vector<std::string> StateKeys(std::string_view page) {
    std::vector<std::string> keys;
    size_t lineStart = 0;
    while (lineStart < page.size()) {
        size_t end = lineStart;
        while (end < page.size() && IsKeyCharacter(page[end]))
            ++end;
        if (end > lineStart && page.substr(end, 2) == "=\"")
            keys.emplace_back(page.substr(lineStart, end - lineStart));
        const size_t lineEnd = page.find('\n', lineStart);
        if (lineEnd == std::string_view::npos)
            break;
        lineStart = lineEnd + 1;
    }
    return keys;
}

std::string MaskSecrets(const std::string& key, const std::string& value) {
    if (key == StateKey::FtpAccountPassword)
        return Asterisks(value.size());
    if (key == StateKey::FtpAccountList)
        return MaskAccountPasswords(value);
    return value;
}

StateEntries ReadStateEntries(std::string_view page, const std::vector<std::string>& keys, bool showSecrets) {
    StateEntries entries;
    for (const std::string& key : keys.empty() ? StateKeys(page) : keys) {
        std::string value = StateValue(page, key);
        entries.emplace_back(key, showSecrets ? value : MaskSecrets(key, value));
    }
    return entries;
}

} // namespace tessel::cli
