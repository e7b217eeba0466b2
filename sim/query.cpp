#include "sim/query.h"

#include <algorithm>

namespace tessel::sim {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string PercentDecode(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const bool escape = text[i] == '%' && i + 2 < text.size();
        const int high = escape ? HexDigit(text[i + 1]) : -1;
        const int low = high >= 0 ? HexDigit(text[i + 2]) : -1;
        if (low >= 0) {
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            decoded += text[i] == '+' ? ' ' : text[i];
        }
    }
    return decoded;
}

QueryParameters QueryParameters::Parse(std::string_view rawQuery) {
    QueryParameters parameters;
    while (!rawQuery.empty()) {
        const size_t end = std::min(rawQuery.find('&'), rawQuery.size());
        const std::string_view pair = rawQuery.substr(0, end);
        const size_t equals = std::min(pair.find('='), pair.size());
        if (!pair.empty())
            parameters.m_pairs.emplace_back(PercentDecode(pair.substr(0, equals)),
                                            PercentDecode(pair.substr(std::min(equals + 1, pair.size()))));
        rawQuery.remove_prefix(std::min(end + 1, rawQuery.size()));
    }
    return parameters;
}

std::optional<std::string> QueryParameters::Value(std::string_view name) const {
    const auto found =
        std::find_if(m_pairs.begin(), m_pairs.end(), [name](const auto& pair) { return pair.first == name; });
    if (found == m_pairs.end())
        return std::nullopt;
    return found->second;
}

} // namespace tessel::sim
