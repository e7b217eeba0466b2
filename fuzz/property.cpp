/*
 * Supplies the checks that the fuzz targets share. Require turns a false property into an abort,
 * which the fuzzer sees as a crash. The text helpers judge output with the JSON library or split a
 * query without decoding it, so a target can compare against something other than the code it
 * tests.
 */
#include "fuzz/property.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>

namespace tessel::fuzz {

void Require(bool holds, const char* property) {
    if (holds)
        return;
    std::fprintf(stderr, "property failed: %s\n", property);
    std::abort();
}

bool IsValidUtf8(std::string_view text) {
    // Dumping a string makes the library check its encoding, and it throws type_error at the first
    // invalid byte.
    try {
        (void)nlohmann::json(std::string(text)).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

bool ParsesAsJson(std::string_view text) {
    return nlohmann::json::accept(text);
}

std::vector<std::pair<std::string, std::string>> RawQueryPairs(std::string_view query) {
    std::vector<std::pair<std::string, std::string>> pairs;
    // "a=1&&b" gives (a, 1) and (b, empty): the empty piece is skipped, and a name without "="
    // gets an empty value. The last piece has no "&" after it and ends the loop.
    while (true) {
        const size_t end = query.find('&');
        const std::string_view piece = query.substr(0, end);
        const size_t equals = piece.find('=');
        if (!piece.empty())
            pairs.emplace_back(piece.substr(0, equals), equals == std::string_view::npos
                                                            ? std::string_view()
                                                            : piece.substr(equals + 1));
        if (end == std::string_view::npos)
            return pairs;
        query.remove_prefix(end + 1);
    }
}

} // namespace tessel::fuzz
