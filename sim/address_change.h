#pragma once

#include <optional>
#include <string>

namespace tessel {

// Runs PROGRAM OLD NEW directly (no shell, no search of PATH) and waits for it to end. The error
// text when it could not be started or did not exit with status 0.
std::optional<std::string> RunAddressChangeProgram(const std::string& program, const std::string& oldAddress,
                                                   const std::string& newAddress);

} // namespace tessel
