#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel::sim {

// Runs arguments[0] with the arguments directly (no shell, no search of PATH), writes input to
// its standard input, and waits for it to end. The error text when it could not be started or
// did not exit with status 0.
std::optional<std::string> RunProgram(const std::vector<std::string>& arguments, std::string_view input = {});

} // namespace tessel::sim
