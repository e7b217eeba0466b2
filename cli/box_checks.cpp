/*
 * Joins a refusal's title and text with a colon; exiting is left to the caller.
 */
#include "cli/box_checks.h"

#include "cli/commands.h"

#include <ostream>

namespace tessel::cli {

int Refuse(std::ostream& err, const Refusal& refusal) {
    err << refusal.title << ": " << refusal.text << "\n";
    return ExitStatus::InputRefused;
}

} // namespace tessel::cli
