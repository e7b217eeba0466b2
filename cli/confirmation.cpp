#include "cli/confirmation.h"

#include <cstdio>
#include <fstream>

namespace tessel::cli {

bool Confirmed(bool yes, const std::string& question) {
    if (yes)
        return true;
    std::fstream terminal("/dev/tty");
    if (!terminal) {
        std::fprintf(stderr, "no terminal to ask \"%s\" on; give --yes\n", question.c_str());
        return false;
    }
    terminal << question << " [y/N] " << std::flush;
    std::string answer;
    std::getline(terminal, answer);
    return answer == "y" || answer == "Y" || answer == "yes";
}

} // namespace tessel::cli
