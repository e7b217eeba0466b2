#pragma once

#include "sim/box_state.h"

#include <string>
#include <string_view>

namespace tessel {

struct CommandOutcome {
    bool succeeded = false;
    std::string location; // "/" followed by the redirect or the failure page of the query
};

// Whether the path names one of the box's CGI programs ("/nas.cgi", ...).
bool IsCgiProgram(std::string_view path);

// Runs the command of a CGI request against the state. A command changes the state completely or
// not at all: an unknown type, a command sent to the wrong program, a missing or invalid value, or
// a box told to fail every command leaves the state as it was and sends the client to the failure
// page.
CommandOutcome RunCommand(BoxState& state, std::string_view path, std::string_view rawQuery,
                          SimClock::time_point now, bool failEveryCommand);

} // namespace tessel
