#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel::sim {

// Host and group names as the box's own firmware accepts them: 1 to 15 characters, each a digit,
// an ASCII letter, "-", "_" or "=".
bool IsValidBoxName(std::string_view name);

// Names of new folders and FTP accounts: the same characters, 1 to 12 of them.
bool IsValidFolderName(std::string_view name);

// Only the digits 0 to 9, at least one: a number as the console types it, leading zeros included.
bool IsDigits(std::string_view text);

// Whether the text holds a control byte (below 32, or 127).
bool HasControlByte(std::string_view text);

// A whole decimal number with an optional leading "-"; none for anything else, an empty text
// included, or a number beyond int.
std::optional<int> ParseDecimal(std::string_view text);

// Comma-separated names; empty parts are dropped.
std::vector<std::string> SplitList(std::string_view list);

} // namespace tessel::sim
