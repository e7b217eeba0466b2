#pragma once

#include "core/discovery/device_list.h"

#include <string>
#include <string_view>
#include <vector>

namespace tessel::cli {

// What --plain says of its rows, for the help.
constexpr const char* PlainHelp =
    "print rows of tab-separated values, no header, no padding; a tab, line feed, carriage return or "
    "backslash in a value is written \\t, \\n, \\r or \\\\";

// A value for a --plain row: a tab, line feed, carriage return or backslash in it is written as
// \t, \n, \r or \\, so that every row is one line and every field lies between tabs.
std::string PlainField(std::string_view value);

// The fields as one --plain row: tab-separated, ended by a line feed.
std::string PlainRow(const std::vector<std::string_view>& fields);

// The rows of a search, a --plain row each: address, disk name, group name, firmware version.
std::string DevicesPlain(const std::vector<DeviceRow>& rows);

} // namespace tessel::cli
