#pragma once

#include "core/discovery/device_list.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessel::cli {

// The text with every byte that does not belong to a whole, valid UTF-8 sequence replaced by
// U+FFFD. A box may send its names in a legacy code page; JSON must be UTF-8, and one
// replacement per byte keeps the length of what was lost visible.
std::string WithInvalidBytesReplaced(std::string_view text);

// A JSON object of string fields in the given order, on one line.
std::string JsonObject(const std::vector<std::pair<std::string_view, std::string_view>>& fields);

// The rows of a search as a JSON array of objects, one per line.
std::string DevicesJson(const std::vector<DeviceRow>& rows);

} // namespace tessel::cli
