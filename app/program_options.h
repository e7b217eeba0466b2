#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tessel {

// What the command line of scan-tessel asks for.
struct ProgramOptions {
    // --language CODE or --language=CODE.
    std::optional<std::string> language;
    bool help = false;
    bool version = false;
};

// Why a command line was refused, in a sentence for standard error.
struct OptionsRefusal {
    std::string message;
};

// Reads the words after the program's name. Qt's own options (-platform NAME, -style=NAME, ...,
// also with two dashes, as Qt takes them) are let through for Qt to read; anything else that is
// not one of the program's options is refused, so a misspelt option is not silently ignored.
// The line is read before Qt starts, so a refusal needs no display.
std::variant<ProgramOptions, OptionsRefusal> ReadProgramOptions(const std::vector<std::string>& words);

} // namespace tessel
