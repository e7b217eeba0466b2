/*
 * Takes the value of an Authorization header apart and compares it with the expected user and
 * password. CheckBasicAuthorization strips the scheme name, DecodeBase64 turns the rest back into
 * bytes digit by digit, and the first colon then divides user from password. The functions share
 * no state, so threads may call them at the same time.
 */
#include "sim/basic_auth.h"

#include <strings.h>

namespace tessel::sim {
namespace {

int Base64Digit(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

std::optional<std::string> DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0)
        return std::nullopt;
    const size_t padding = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
    std::string decoded;
    unsigned bits = 0;
    int bitCount = 0;
    for (const char c : text.substr(0, text.size() - padding)) {
        const int digit = Base64Digit(c);
        if (digit < 0)
            return std::nullopt;
        // `bits` is unsigned, so digits already used shift out at the top without harm. For "TWE="
        // the digits 19, 22 and 4 give 'M' (1238 >> 4 = 77), then 'a', and the 2 bits left over
        // are dropped.
        bits = (bits << 6) | static_cast<unsigned>(digit);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            decoded += static_cast<char>((bits >> bitCount) & 0xFF);
        }
    }
    return decoded;
}

AuthCheck CheckBasicAuthorization(std::optional<std::string_view> header, std::string_view user,
                                  std::string_view password) {
    if (!header)
        return {AuthOutcome::None, ""};
    constexpr std::string_view Scheme = "Basic ";
    const std::string_view value = *header;
    if (value.size() < Scheme.size() || strncasecmp(value.data(), Scheme.data(), Scheme.size()) != 0)
        return {AuthOutcome::Wrong, ""};
    const std::optional<std::string> credentials = DecodeBase64(value.substr(Scheme.size()));
    if (!credentials)
        return {AuthOutcome::Wrong, ""};
    // The first colon ends the user name, so a password may contain colons: "a:b:c" is user "a"
    // with password "b:c".
    const size_t colon = credentials->find(':');
    if (colon == std::string::npos)
        return {AuthOutcome::Wrong, *credentials};
    const std::string sentUser = credentials->substr(0, colon);
    const bool matches = sentUser == user && std::string_view(*credentials).substr(colon + 1) == password;
    return {matches ? AuthOutcome::Ok : AuthOutcome::Wrong, sentUser};
}

} // namespace tessel::sim
