#pragma once

#include <string>
#include <vector>

namespace tessel::cli {

// Each subcommand takes the words after its name and returns the process's exit status.
int RunDiscover(const std::vector<std::string>& words);
int RunLogin(const std::vector<std::string>& words);
int RunMount(const std::vector<std::string>& words);
int RunState(const std::vector<std::string>& words);
int RunSetNames(const std::vector<std::string>& words);
int RunSetPassword(const std::vector<std::string>& words);
int RunSetTime(const std::vector<std::string>& words);
int RunSetDhcpServer(const std::vector<std::string>& words);
int RunSetLanguage(const std::vector<std::string>& words);
int RunSetIp(const std::vector<std::string>& words);

} // namespace tessel::cli
