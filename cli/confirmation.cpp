#include "cli/confirmation.h"

#include "cli/password_source.h"

#include <cstdio>

namespace tessel::cli {

bool Confirmed(bool yes, const std::string& question) {
    if (yes)
        return true;
    const std::optional<std::string> answer = AskTerminal(question + " [y/N] ", true);
    if (!answer) {
        std::fprintf(stderr, "no terminal to ask \"%s\" on; give --yes\n", question.c_str());
        return false;
    }
    return *answer == "y" || *answer == "Y" || *answer == "yes";
}

} // namespace tessel::cli
