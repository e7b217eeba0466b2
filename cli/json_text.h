#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessel::cli {

// A JSON string literal for the text, quotes included.
std::string JsonString(std::string_view text);

// A flat JSON object of string fields, in the given order.
std::string JsonObject(const std::vector<std::pair<std::string, std::string>>& fields);

} // namespace tessel::cli
