/*
 * Turns text into query parts and back, and masks passwords in queries. Both encoders walk the
 * text byte by byte and share one escape writer, differing only in which bytes pass unescaped and
 * in how a blank is written. Redaction splits a query at each "&" and decodes a copy of every name
 * that has a value to compare it with the password names; what it keeps is copied in its original
 * spelling.
 */
#include "net/url_encode.h"

namespace tessel {
namespace {

bool IsAsciiLetterOrDigit(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9');
}

// The high four bits pick the first digit, the low four the second: byte 0x2F gives "%2F". The
// byte must be unsigned, since a negative char would shift to a negative index.
void AppendEscaped(std::string& out, unsigned char byte) {
    constexpr char HexDigits[] = "0123456789ABCDEF";
    out += '%';
    out += HexDigits[byte >> 4];
    out += HexDigits[byte & 0x0F];
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Decoding first makes "password%31" match "password1". The comparison is exact, so case matters.
bool IsSecretParameter(std::string_view rawName) {
    const std::string name = PercentDecode(rawName);
    for (const std::string_view secret :
         {"TF_password", "TF_passwordl", "password1", "password2", "Account_passwd"})
        if (name == secret)
            return true;
    return false;
}

} // namespace

std::string UrlEncode(std::string_view text) {
    std::string encoded;
    // Three characters per byte is the worst case, so appending never reallocates.
    encoded.reserve(text.size() * 3);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == ' ')
            encoded += '+';
        else if (IsAsciiLetterOrDigit(byte))
            encoded += c;
        else
            AppendEscaped(encoded, byte);
    }
    return encoded;
}

std::string EncodeQueryValue(std::string_view text) {
    std::string encoded;
    encoded.reserve(text.size() * 3);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsAsciiLetterOrDigit(byte) || byte == '-' || byte == '.' || byte == '_' || byte == '~')
            encoded += c;
        else
            AppendEscaped(encoded, byte);
    }
    return encoded;
}

std::string PercentDecode(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text, so "%4" at the end is copied as it stands.
        const bool escape = text[i] == '%' && i + 2 < text.size();
        const int high = escape ? HexDigit(text[i + 1]) : -1;
        const int low = high >= 0 ? HexDigit(text[i + 2]) : -1;
        // low stays -1 when either digit is bad, so this one test covers both. For "%41" it is 4 *
        // 16 + 1 = 65, "A", and the loop steps over the two digits.
        if (low >= 0) {
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            decoded += text[i] == '+' ? ' ' : text[i];
        }
    }
    return decoded;
}

std::string RedactedQuery(std::string_view query) {
    std::string redacted;
    while (true) {
        // Without a further "&", end is npos and substr takes the whole rest as the last
        // parameter.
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

std::string RedactedUrl(std::string_view url) {
    const size_t mark = url.find('?');
    if (mark == std::string_view::npos)
        return std::string(url);
    return std::string(url.substr(0, mark + 1)) + RedactedQuery(url.substr(mark + 1));
}

} // namespace tessel
