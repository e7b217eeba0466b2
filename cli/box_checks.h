#pragma once

#include "core/console/refusal.h"

#include <iosfwd>

namespace tessel::cli {

// Tells a refused input on the given standard error, in the words the windows use; the exit
// status of refused input.
int Refuse(std::ostream& err, const Refusal& refusal);

} // namespace tessel::cli
