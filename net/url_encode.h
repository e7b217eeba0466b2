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

// Undoes the form encoding of a query value, as the boxes read it: "+" is a blank, "%XX" the byte
// XX. A "%" that is not followed by two hexadecimal digits stays as it is.
std::string PercentDecode(std::string_view text);

// The query with the value of every parameter that carries a password (the administrator's, a
// share's, an FTP account's) written as "<redacted>". Names are compared decoded, as the box reads
// them, so no spelling of one escapes. An empty value stays empty: a log still shows that no
// password was sent.
std::string RedactedQuery(std::string_view query);

// The URL with its query redacted so.
std::string RedactedUrl(std::string_view url);

} // namespace tessel
