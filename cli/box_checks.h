#pragma once

#include "core/console/refusal.h"

namespace tessel::cli {

// Tells a refused input on standard error, in the words the windows use; the exit status of
// refused input.
int Refuse(const Refusal& refusal);

} // namespace tessel::cli
