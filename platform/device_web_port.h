#pragma once

#include <cstdint>

namespace tessel {

// The port of a box's web pages, its commands and the firmware upload.
constexpr std::uint16_t DeviceWebPort = 80;

} // namespace tessel
