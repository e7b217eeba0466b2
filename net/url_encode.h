#pragma once

#include <string>
#include <string_view>

namespace tessel {

// The boxes' form encoding: a blank becomes "+", ASCII letters and digits stay, every other byte
// becomes "%" and two upper-case hex digits (so "-", ".", "_" and "~" are escaped as well).
std::string UrlEncode(std::string_view text);

// For typed values that the boxes have always received as they were typed: the unreserved
// characters of RFC 3986 (letters, digits, "-", ".", "_", "~") pass unchanged, so every valid
// name, number and address goes out byte for byte, while anything else is percent-escaped and can
// no longer add, cut or end a query parameter.
std::string EncodeQueryValue(std::string_view text);

} // namespace tessel
