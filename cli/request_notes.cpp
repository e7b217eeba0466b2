/*
 * Writes what a command has to say beside its output to the environment's error stream: plain
 * notes unless quiet is set, and a timing line for a request when verbose is set. A RequestNote
 * must be made just before its request, since its constructor starts the clock; answered() then
 * writes the line.
 */
#include "cli/request_notes.h"

#include "net/url_encode.h"

#include <ostream>

namespace tessel::cli {

void Note(const CommandEnvironment& environment, const std::string& line) {
    if (!environment.quiet)
        environment.err << line << "\n";
}

RequestNote::RequestNote(const CommandEnvironment& environment, const char* method, const BoxEndpoint& box,
                         const std::string& pathAndQuery)
    : m_environment(environment),
      m_line(std::string("tessel: ") + method + " " + RedactedUrl(box.url(pathAndQuery))),
      m_started(std::chrono::steady_clock::now()) {}

void RequestNote::answered(long status) const {
    if (!m_environment.verbose)
        return;
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_started);
    // A status of 0 or less means that no reply came: 200 prints as 200, 0 as "no answer".
    m_environment.err << m_line << ": " << (status > 0 ? std::to_string(status) : std::string("no answer"))
                      << " in " << took.count() << " ms\n";
}

PageFetcher NotedPageFetcher(const CommandEnvironment& environment, PageFetcher fetch) {
    // The returned fetcher keeps a reference to the environment, which must outlive it.
    return [&environment, fetch = std::move(fetch)](const DeviceCredentials& credentials,
                                                    const std::string& path) {
        const RequestNote note(environment, "GET", credentials.endpoint, path);
        HttpReply reply = fetch(credentials, path);
        note.answered(reply.StatusCode);
        return reply;
    };
}

} // namespace tessel::cli
