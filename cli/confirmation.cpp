#include "cli/confirmation.h"

#include <ostream>

namespace tessel::cli {

bool Confirmed(const CommandEnvironment& environment, bool yes, const std::string& question) {
    if (yes)
        return true;
    const std::optional<std::string> answer = environment.askTerminal(question + " [y/N] ", true);
    if (!answer) {
        environment.err << "no terminal to ask \"" << question << "\" on; give --yes\n";
        return false;
    }
    return *answer == "y" || *answer == "Y" || *answer == "yes";
}

} // namespace tessel::cli
