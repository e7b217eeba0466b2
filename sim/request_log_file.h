#pragma once

#include "sim/request_log.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

namespace tessel::sim {

// The request log, shared by every web server of the process; each line is on disk before the
// answer it describes goes out.
class RequestLogFile final {
  public:
    // None when the file cannot be opened for appending (errno tells why).
    static std::unique_ptr<RequestLogFile> Open(const std::string& path);
    ~RequestLogFile();
    RequestLogFile(const RequestLogFile&) = delete;
    RequestLogFile& operator=(const RequestLogFile&) = delete;

    void Append(const RequestRecord& record);

  private:
    explicit RequestLogFile(std::FILE* file) : m_file(file) {}

    std::mutex m_mutex;
    std::FILE* m_file;
};

} // namespace tessel::sim
