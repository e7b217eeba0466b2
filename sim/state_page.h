#pragma once

#include "sim/box_state.h"

#include <string>

namespace tessel::sim {

// "/utility_use.htm": one line per key, key="value"; followed by CR LF. Without the HTML marker
// the page holds no "<HTML>" in any case, for clients that must refuse such a page. After the
// box's keys come paddingBytes / PaddingLineBytes lines of distinct keys that the box never has.
std::string RenderStatePage(const BoxState& state, SimClock::time_point now, bool htmlMarker,
                            size_t paddingBytes = 0);

constexpr size_t PaddingLineBytes = 32;

// A small page for every other ".htm" name, so a client following a redirect lands on 200.
std::string RenderPlainPage();

} // namespace tessel::sim
