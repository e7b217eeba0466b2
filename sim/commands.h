#pragma once

#include "sim/box_state.h"

#include <string>
#include <string_view>

namespace tessel::sim {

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
// A box told to fail its first commands counts them down here, whatever they are.
CommandOutcome RunCommand(BoxState& state, std::string_view path, std::string_view rawQuery,
                          SimClock::time_point now, bool failEveryCommand);

// A disk scan whose time is up writes its report and sets the error mark when it found errors.
void FinishScan(BoxState& state, SimClock::time_point now);

} // namespace tessel::sim
