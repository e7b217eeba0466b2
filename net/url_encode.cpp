#include "net/url_encode.h"

namespace tessel {
namespace {

bool IsAsciiLetterOrDigit(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9');
}

void AppendEscaped(std::string& out, unsigned char byte) {
    constexpr char HexDigits[] = "0123456789ABCDEF";
    out += '%';
    out += HexDigits[byte >> 4];
    out += HexDigits[byte & 0x0F];
}

} // namespace

std::string UrlEncode(std::string_view text) {
    std::string encoded;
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

} // namespace tessel
