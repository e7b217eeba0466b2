#pragma once

#include "core/console/refusal.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel {

// The sleep time field as the box's value fills it: the text before the box's own "; inside the
// value, and "0" when that leaves nothing.
std::string ShownSleepTime(std::string_view boxValue);

// How many characters the sleep time field holds.
constexpr size_t SleepTimeFieldLength = 2;

// Whether the box takes a sleep time of this many minutes: 0 (never) or 5 to 60.
bool IsAcceptedSleepTime(int minutes);

// A typed sleep time, sent as typed: digits only, for an accepted number of minutes.
std::optional<Refusal> CheckSleepTime(const std::string& typed);

// The lines of the scan report: split at each line feed, a last line only when text follows the
// last line feed. Carriage returns stay.
std::vector<std::string> ScanReportLines(std::string_view report);

} // namespace tessel
