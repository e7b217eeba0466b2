#pragma once

#include "sim/box_state.h"

#include <string>

namespace tessel::sim {

// "/utility_use.htm": one line per key, key="value"; followed by CR LF. Without the HTML marker
// the page holds no "<HTML>" in any case, for clients that must refuse such a page.
std::string RenderStatePage(const BoxState& state, SimClock::time_point now, bool htmlMarker);

// A small page for every other ".htm" name, so a client following a redirect lands on 200.
std::string RenderPlainPage();

} // namespace tessel::sim
