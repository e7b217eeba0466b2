#pragma once

#include "cli/box_session.h"
#include "cli/settings_model.h"

namespace tessel::cli {

// How `tessel settings apply` goes about one box.
struct ApplyChoices {
    // Print the plan, send nothing.
    bool dryRun = false;
    // Delete what the file's lists lack without asking.
    bool yes = false;
    // New FTP accounts' passwords come from standard input (after the login password).
    bool passwordStdin = false;
};

// Makes the box match the file: reads it, plans the commands for the settings that differ, checks
// every value as the console does before anything is sent, sends the commands in an order that
// leaves what could cut the connection (the DHCP server, the names) for last, each with its own
// tries, then reads the box back. Prints the plan (--dry-run) or what changed on standard output;
// a refusal of the box stops the apply, and what was sent and what was not is told. The exit
// status: 0 when the box now matches, 1 when something still differs (a setting left out, or the
// box kept its own value), else the status of what went wrong.
int ApplySettings(const BoxSettings& file, BoxSession& session, const ApplyChoices& choices);

} // namespace tessel::cli
