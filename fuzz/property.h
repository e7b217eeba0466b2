#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessel::fuzz {

// Ends the run when the property does not hold, naming it; libFuzzer then keeps the input.
void Require(bool holds, const char* property);

// Whether the bytes are valid UTF-8, as the JSON library that reads our output judges them.
bool IsValidUtf8(std::string_view text);

// Whether the text is one JSON value, as a reader of our output parses it.
bool ParsesAsJson(std::string_view text);

// The parameters of a query as sent: split at each "&", each at its first "=", nothing decoded.
// An empty piece between two "&" is no parameter.
std::vector<std::pair<std::string, std::string>> RawQueryPairs(std::string_view query);

} // namespace tessel::fuzz
