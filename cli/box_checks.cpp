#include "cli/box_checks.h"

#include "cli/commands.h"

#include <cstdio>

namespace tessel::cli {

int Refuse(const Refusal& refusal) {
    std::fprintf(stderr, "%s: %s\n", refusal.title.c_str(), refusal.text.c_str());
    return ExitStatus::InputRefused;
}

} // namespace tessel::cli
