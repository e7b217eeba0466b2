#pragma once

#include "cli/command_environment.h"

#include <chrono>
#include <string>

namespace tessel::cli {

// What a command did beside its output ("The box answers again."), on standard error unless
// --quiet. Errors are not notes: they are always told.
void Note(const CommandEnvironment& environment, const std::string& line);

// --verbose: after each request to a box, a line on standard error with its method, its URL with
// every password redacted, the status (or that none came) and how long it took.
class RequestNote final {
  public:
    RequestNote(const CommandEnvironment& environment, const char* method, const BoxEndpoint& box,
                const std::string& pathAndQuery);
    void answered(long status) const;

  private:
    const CommandEnvironment& m_environment;
    std::string m_line;
    std::chrono::steady_clock::time_point m_started;
};

// The page reads of the environment, each followed by its RequestNote when --verbose is set.
PageFetcher NotedPageFetcher(const CommandEnvironment& environment, PageFetcher fetch);

} // namespace tessel::cli
