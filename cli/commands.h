#pragma once

#include <string>
#include <vector>

namespace tessel::cli {

// Each subcommand takes the words after its name and returns the process's exit status.
int RunDiscover(const std::vector<std::string>& words);
int RunLogin(const std::vector<std::string>& words);
int RunState(const std::vector<std::string>& words);

} // namespace tessel::cli
