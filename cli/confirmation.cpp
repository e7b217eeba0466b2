#include "cli/confirmation.h"

#include "cli/many_boxes.h"

#include <ostream>

namespace tessel::cli {

bool AnsweredYes(const CommandEnvironment& environment, const std::string& question, std::ostream& err) {
    const std::optional<std::string> answer = environment.askTerminal(question + " [y/N] ", true);
    if (!answer) {
        err << "no terminal to ask \"" << question << "\" on; give --yes\n";
        return false;
    }
    // Only these exact spellings agree; an empty answer or "YES" means no.
    return *answer == "y" || *answer == "Y" || *answer == "yes";
}

bool Confirmed(const CommandEnvironment& environment, bool yes, const std::string& address,
               const BoxQuestion& question) {
    if (yes)
        return true;
    if (SharedAnswers* shared = SharedAnswers::ofThisThread())
        return shared->confirmed(question);
    return AnsweredYes(environment, question(address), environment.err);
}

} // namespace tessel::cli
