/*
 * Appends request records to one open file that several threads may share, a whole line at a time.
 */
#include "sim/request_log_file.h"

namespace tessel::sim {

std::unique_ptr<RequestLogFile> RequestLogFile::Open(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "ae");
    if (!file)
        return nullptr;
    return std::unique_ptr<RequestLogFile>(new RequestLogFile(file));
}

RequestLogFile::~RequestLogFile() {
    std::fclose(m_file);
}

void RequestLogFile::Append(const RequestRecord& record) {
    // Formatted before the lock is taken, so that threads wait for each other only during the
    // write and flush.
    const std::string line = FormatRequestLogLine(record);
    const std::lock_guard lock(m_mutex);
    std::fwrite(line.data(), 1, line.size(), m_file);
    std::fflush(m_file);
}

} // namespace tessel::sim
