#include "sim/request_log.h"

#include "sim/query.h"

#include <strings.h>

#include <cstdio>

namespace tessel::sim {
namespace {

bool IsCredentialHeader(std::string_view name) {
    const auto equals = [name](std::string_view other) {
        return name.size() == other.size() && strncasecmp(name.data(), other.data(), name.size()) == 0;
    };
    return equals("Authorization") || equals("Proxy-Authorization");
}

std::string Redacted(std::string_view value) {
    const size_t blank = value.find(' ');
    return blank == std::string_view::npos ? "<redacted>"
                                           : std::string(value.substr(0, blank)) + " <redacted>";
}

// Query parameters that carry a password: the administrator's, a share's, an FTP account's. The
// name is compared as the box reads it, decoded, so no spelling of it escapes the redaction.
bool IsSecretParameter(std::string_view rawName) {
    const std::string name = PercentDecode(rawName);
    for (const std::string_view secret :
         {"TF_password", "TF_passwordl", "password1", "password2", "Account_passwd"})
        if (name == secret)
            return true;
    return false;
}

// The query with every password replaced; an empty one stays empty, so a log still shows that
// no password was sent.
std::string RedactedQuery(std::string_view query) {
    std::string redacted;
    while (true) {
        const size_t end = query.find('&');
        const std::string_view parameter = query.substr(0, end);
        const size_t equals = parameter.find('=');
        if (equals != std::string_view::npos && equals + 1 < parameter.size() &&
            IsSecretParameter(parameter.substr(0, equals)))
            redacted += std::string(parameter.substr(0, equals + 1)) + "<redacted>";
        else
            redacted += parameter;
        if (end == std::string_view::npos)
            return redacted;
        redacted += '&';
        query.remove_prefix(end + 1);
    }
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
        headers += JsonString(name) + ':' + JsonString(IsCredentialHeader(name) ? Redacted(value) : value);
    }
    const std::string image = record.imageSize ? ",\"image_size\":" + std::to_string(*record.imageSize) +
                                                     ",\"image_sha256\":" + JsonString(record.imageSha256)
                                               : "";
    return "{\"method\":" + JsonString(record.method) + ",\"path\":" + JsonString(record.path) +
           ",\"query\":" + JsonString(RedactedQuery(record.query)) + ",\"headers\":{" + headers +
           "},\"body_size\":" + std::to_string(record.bodySize) +
           ",\"auth_user\":" + JsonString(record.authUser) +
           ",\"auth\":" + JsonString(AuthText(record.auth)) + image + "}\n";
}

} // namespace tessel::sim
