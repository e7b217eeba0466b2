#include "cli/state_listing.h"

#include "core/console/ftp_rules.h"
#include "net/box_state.h"
#include "net/state_page.h"

#include <algorithm>
#include <cctype>

namespace tessel::cli {
namespace {

bool IsKeyCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

std::string Asterisks(size_t count) {
    return std::string(count, '*');
}

} // namespace

bool IsStateKeyName(std::string_view key) {
    return !key.empty() && std::all_of(key.begin(), key.end(), IsKeyCharacter);
}

std::vector<std::string> MissingKeys(std::string_view page, const std::vector<std::string>& keys) {
    if (keys.empty())
        return {};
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
        return MaskFtpAccountPasswords(value);
    return value;
}

StateEntries ReadStateEntries(std::string_view page, const std::vector<std::string>& keys, bool showSecrets) {
    const QuotedValues values(page);
    StateEntries entries;
    for (const std::string& key : keys.empty() ? StateKeys(page) : keys) {
        std::string value = values.value(key);
        entries.emplace_back(key, showSecrets ? value : MaskSecrets(key, value));
    }
    return entries;
}

} // namespace tessel::cli
