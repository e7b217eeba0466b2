#pragma once

#include "sim/box_state.h"

#include <string>

namespace tessel::test {

// A box at 10.0.0.5 with two shares, one of them non-ASCII, and a third folder; admin / secret.
BoxState SampleBox();

// 2024-01-15 10:20:30 UTC.
SimClock::time_point SampleNow();

// A value as the console reads it: after the first key=" up to the first quote, semicolon, CR, LF.
// "<missing>" or "<unterminated>" when the console would find nothing.
std::string ValueOf(const std::string& page, const std::string& key);

} // namespace tessel::test
