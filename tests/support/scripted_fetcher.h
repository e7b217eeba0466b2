#pragma once

#include "net/page_read.h"

#include <algorithm>
#include <vector>

namespace tessel::testing {

// Stands in for the box: answers from a script, repeating its last answer once the script runs out,
// and remembers how it was asked.
class ScriptedFetcher final {
  public:
    explicit ScriptedFetcher(std::vector<HttpReply> script) : m_script(std::move(script)) {}

    PageFetcher fetcher() {
        return [this](const DeviceCredentials& credentials, const std::string& path) {
            m_lastCredentials = credentials;
            m_paths.push_back(path);
            const size_t index = std::min(m_paths.size(), m_script.size()) - 1;
            return m_script.at(index);
        };
    }

    int calls() const { return static_cast<int>(m_paths.size()); }
    const std::vector<std::string>& paths() const { return m_paths; }
    const DeviceCredentials& lastCredentials() const { return m_lastCredentials; }

  private:
    std::vector<HttpReply> m_script;
    std::vector<std::string> m_paths;
    DeviceCredentials m_lastCredentials;
};

// What FetchDevicePage gives when nothing usable came back.
inline const HttpReply Silence{};

} // namespace tessel::testing
