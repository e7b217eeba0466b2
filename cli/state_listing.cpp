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

// Where the page holds what the windows show only as asterisks: the account password's value and
// each password of the account list, as the console reads them.
std::vector<std::string_view> SecretPlaces(const QuotedValues& values) {
    std::vector<std::string_view> places{values.view(StateKey::FtpAccountPassword)};
    for (const FtpAccountCells& cells : FtpAccountCellsOf(values.view(StateKey::FtpAccountList)))
        places.push_back(cells.passwordPlace);
    return places;
}

// The value, a part of the page, with every byte that lies in one of the places made an asterisk.
std::string Masked(std::string_view value, const std::vector<std::string_view>& places) {
    std::string masked(value);
    for (const std::string_view place : places) {
        const char* first = std::max(place.data(), value.data());
        const char* last = std::min(place.data() + place.size(), value.data() + value.size());
        if (!place.empty() && first < last)
            std::fill(masked.begin() + (first - value.data()), masked.begin() + (last - value.data()), '*');
    }
    return masked;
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

StateEntries ReadStateEntries(std::string_view page, const std::vector<std::string>& keys, bool showSecrets) {
    const QuotedValues values(page);
    const std::vector<std::string_view> secrets =
        showSecrets ? std::vector<std::string_view>{} : SecretPlaces(values);
    StateEntries entries;
    for (const std::string& key : keys.empty() ? StateKeys(page) : keys)
        entries.emplace_back(key, Masked(values.view(key), secrets));
    return entries;
}

} // namespace tessel::cli
