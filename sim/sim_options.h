#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tessel::sim {

struct SimOptions {
    std::vector<std::string> addresses;
    std::string diskName = "TESSEL";
    std::string groupName = "WORKGROUP";
    std::string firmware = "1.0.0";
    bool silent = false;
    bool discovery = true;
    bool web = true;
    std::string user = "admin";
    std::vector<std::string> shares{"PUBLIC"};
    std::optional<std::vector<std::string>> folders; // the shares when not given; always holds them
    std::string diskDir;                             // a private temporary folder when empty
    int scanSeconds = 3;
    bool scanErrors = false;
    int failFirst = 0;
    int failCommand = 0;
    std::string shareChangeProgram;
    std::string requestLog;
    bool unauthorizedWithoutHtml = false;
    bool keepAlive = false;
    bool noAnswer = false;
    bool drip = false;
    bool endless = false;
    int slowMs = 0;
    bool stateHtmlMarker = true;
    size_t statePadding = 0; // bytes of extra keys on the state page
    bool failCommands = false;
    bool refuseImages = false;
    int rebootSeconds = 5;
    std::optional<unsigned long long> maxImageBytes;
    std::string addressChangeProgram;
    std::string readyFile;
    bool help = false;
    bool version = false;
};

struct ParsedOptions {
    std::optional<SimOptions> options;
    std::string error; // when options is empty
};

// The arguments after the program name. Without any --address the box lives at 127.0.0.1.
ParsedOptions ParseSimOptions(const std::vector<std::string>& arguments);

extern const char* const SimUsage;

} // namespace tessel::sim
