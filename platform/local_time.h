#pragma once

#include <ctime>

namespace tessel {

// The calendar time of `moment` in the system's time zone; safe to call from any thread.
std::tm LocalTime(std::time_t moment);

} // namespace tessel
