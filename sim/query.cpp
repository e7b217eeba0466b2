/*
 * Splits a raw query string into decoded name and value pairs and looks values up by name, the
 * first match winning.
 */
#include "sim/query.h"

#include <algorithm>

namespace tessel::sim {

QueryParameters QueryParameters::Parse(std::string_view rawQuery) {
    QueryParameters parameters;
    while (!rawQuery.empty()) {
        const size_t end = std::min(rawQuery.find('&'), rawQuery.size());
        const std::string_view pair = rawQuery.substr(0, end);
        // Splitting comes before decoding, so an encoded '&' or '=' stays inside its name or
        // value. "a=1&&b" gives a with "1" and b with an empty value; the empty piece is skipped.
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
