#pragma once

#include "sim/basic_auth.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessel::sim {

// One HTTP request as it went over the wire, for the request log.
struct RequestRecord {
    std::string method;
    std::string path;  // as received, before decoding
    std::string query; // as received, before decoding
    std::vector<std::pair<std::string, std::string>> headers;
    size_t bodySize = 0;
    std::string authUser;
    AuthOutcome auth = AuthOutcome::None;
    // A firmware image that arrived whole, by its size and SHA-256.
    std::optional<std::uint64_t> imageSize{};
    std::string imageSha256{};
    // The request line's protocol version, such as "HTTP/1.0"; left out of the line when empty.
    std::string version{};
};

// A JSON string literal, quotes included. Bytes from 0x80 up pass through unchanged, so UTF-8
// stays readable.
std::string JsonString(std::string_view text);

// One line of the request log, ending in "\n". Credentials never reach the log: the value of an
// Authorization header is written as its scheme followed by "<redacted>".
std::string FormatRequestLogLine(const RequestRecord& record);

} // namespace tessel::sim
