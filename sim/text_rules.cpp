#include "sim/text_rules.h"

#include <algorithm>
#include <charconv>

namespace tessel::sim {

namespace {

// Length is counted in bytes, and an empty name is refused.
bool IsNameOfAtMost(std::string_view name, size_t maxLength) {
    const auto allowed = [](unsigned char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
               c == '_' || c == '=';
    };
    return !name.empty() && name.size() <= maxLength && std::all_of(name.begin(), name.end(), allowed);
}

} // namespace

bool IsValidBoxName(std::string_view name) {
    constexpr size_t MaxNameLength = 15;
    return IsNameOfAtMost(name, MaxNameLength);
}

bool IsValidFolderName(std::string_view name) {
    constexpr size_t MaxNameLength = 12;
    return IsNameOfAtMost(name, MaxNameLength);
}

bool IsDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool HasControlByte(std::string_view text) {
    // Taken as unsigned char so that bytes from 128 up pass; as negative chars they would count as
    // below 32.
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < 32 || c == 127; });
}

std::optional<int> ParseDecimal(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be used up: "12x" stops early and fails, as does a number too large for
    // int. "-5" is accepted.
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

std::vector<std::string> SplitList(std::string_view list) {
    std::vector<std::string> parts;
    while (!list.empty()) {
        const size_t comma = std::min(list.find(','), list.size());
        if (comma > 0)
            parts.emplace_back(list.substr(0, comma));
        // The limit matters for the last part, which has no comma after it. Empty parts are
        // skipped: "a,,b," gives a and b.
        list.remove_prefix(std::min(comma + 1, list.size()));
    }
    return parts;
}

} // namespace tessel::sim
