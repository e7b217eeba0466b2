/*
 * Turns one request record into a line of JSON for the log. FormatRequestLogLine builds the object
 * by hand and passes its text values through JsonString, which keeps quotes and line breaks in a
 * request from breaking the one-line format. Credential headers are cut down before they are
 * quoted.
 */
#include "sim/request_log.h"

#include "sim/query.h"

#include <strings.h>

#include <cstdio>

namespace tessel::sim {
namespace {

bool IsCredentialHeader(std::string_view name) {
    const auto equals = [name](std::string_view other) {
        // The sizes are compared first: a string_view need not end in NUL, and strncasecmp limited
        // to name.size() would otherwise accept a mere prefix such as "Auth".
        return name.size() == other.size() && strncasecmp(name.data(), other.data(), name.size()) == 0;
    };
    return equals("Authorization") || equals("Proxy-Authorization");
}

// "Basic abc" becomes "Basic <redacted>". Without a blank there is no scheme to tell from the
// secret, so the whole value is replaced.
std::string Redacted(std::string_view value) {
    const size_t blank = value.find(' ');
    return blank == std::string_view::npos ? "<redacted>"
                                           : std::string(value.substr(0, blank)) + " <redacted>";
}

std::string_view AuthText(AuthOutcome auth) {
    switch (auth) {
    case AuthOutcome::Ok:
        return "ok";
    case AuthOutcome::Wrong:
        return "wrong";
    case AuthOutcome::None:
        break;
    }
    return "none";
}

} // namespace

std::string JsonString(std::string_view text) {
    std::string json = "\"";
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test for
        // control bytes below; the unsigned copy prevents that.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            json += "\\\"";
            break;
        case '\\':
            json += "\\\\";
            break;
        case '\n':
            json += "\\n";
            break;
        case '\r':
            json += "\\r";
            break;
        case '\t':
            json += "\\t";
            break;
        default:
            if (byte < 0x20) {
                char escaped[7];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
                json += escaped;
            } else {
                json += c;
            }
        }
    }
    return json + "\"";
}

std::string FormatRequestLogLine(const RequestRecord& record) {
    std::string headers;
    for (const auto& [name, value] : record.headers) {
        if (!headers.empty())
            headers += ',';
        // A header received twice is written twice, as a repeated key in the object.
        headers += JsonString(name) + ':' + JsonString(IsCredentialHeader(name) ? Redacted(value) : value);
    }
    const std::string image = record.imageSize ? ",\"image_size\":" + std::to_string(*record.imageSize) +
                                                     ",\"image_sha256\":" + JsonString(record.imageSha256)
                                               : "";
    return "{\"method\":" + JsonString(record.method) + ",\"path\":" + JsonString(record.path) +
           ",\"query\":" + JsonString(RedactedQuery(record.query)) + ",\"headers\":{" + headers +
           "},\"body_size\":" + std::to_string(record.bodySize) +
           ",\"auth_user\":" + JsonString(record.authUser) +
           ",\"auth\":" + JsonString(AuthText(record.auth)) + image +
           (record.version.empty() ? "" : ",\"version\":" + JsonString(record.version)) + "}\n";
}

} // namespace tessel::sim
