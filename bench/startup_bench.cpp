// Time from exec to the first window on the screen, for several programs measured in turns in
// the same run, on the X display in DISPLAY (a virtual one without a window manager, so a
// program's top-level window is mapped straight onto the root window and we see it happen).
// Prints one JSON object: the median, minimum and maximum per program, in milliseconds.
//
// usage: startup_bench RUNS NAME DIRECTORY PROGRAM [NAME DIRECTORY PROGRAM]...
//   each program runs in its DIRECTORY (where scan-tessel looks for its "language" file);
//   PROGRAM is the program's path and its arguments, parted by blanks

#include "bench/median.h"
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Program {
    std::string name;
    std::string directory;
    std::vector<std::string> words; // the path, then the arguments
    std::vector<double> milliseconds;
};

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    for (size_t start = 0; start < line.size();) {
        const size_t blank = std::min(line.find(' ', start), line.size());
        if (blank > start)
            words.push_back(line.substr(start, blank - start));
        start = blank + 1;
    }
    return words;
}

// The root window's children as they are mapped.
class MapWatcher final {
  public:
    MapWatcher() : m_connection(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(m_connection))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
    }
    ~MapWatcher() { xcb_disconnect(m_connection); }
    MapWatcher(const MapWatcher&) = delete;
    MapWatcher& operator=(const MapWatcher&) = delete;

    bool connected() const { return !xcb_connection_has_error(m_connection); }

    // Waits for a top-level window (not a menu or tooltip) to be mapped; when it happened.
    std::optional<Clock::time_point> waitForMap(Clock::time_point deadline) {
        while (Clock::now() < deadline) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                const bool shown = (event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                                   !reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect;
                std::free(event);
                if (shown)
                    return Clock::now();
            }
            pollfd readable{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            poll(&readable, 1, 5);
        }
        return std::nullopt;
    }

    void drain() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
            std::free(event);
    }

  private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
};

pid_t Start(const Program& program) {
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(program.directory.c_str()) != 0)
            _exit(126);
        std::vector<char*> argv;
        for (const std::string& word : program.words)
            argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execv(argv.front(), argv.data());
        _exit(127);
    }
    return child;
}

void Stop(pid_t child) {
    kill(child, SIGTERM);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 5 || (argc - 2) % 3 != 0) {
        std::fprintf(stderr,
                     "usage: startup_bench RUNS NAME DIRECTORY PROGRAM [NAME DIRECTORY PROGRAM]...\n");
        return 64;
    }
    const int runs = std::stoi(argv[1]);
    std::vector<Program> programs;
    for (int i = 2; i + 2 < argc; i += 3)
        programs.push_back({argv[i], argv[i + 1], Words(argv[i + 2]), {}});

    MapWatcher watcher;
    if (!watcher.connected()) {
        std::fprintf(stderr, "startup_bench: cannot open the X display in DISPLAY\n");
        return 69;
    }
    // Turns, not blocks: a change in the machine's load touches every program alike. The first
    // turn only warms up (file cache, the session bus the first Qt program starts for the display).
    for (int run = -1; run < runs; ++run) {
        for (Program& program : programs) {
            watcher.drain();
            const Clock::time_point started = Clock::now();
            const pid_t child = Start(program);
            const std::optional<Clock::time_point> shown =
                watcher.waitForMap(started + std::chrono::seconds(20));
            Stop(child);
            if (!shown) {
                std::fprintf(stderr, "startup_bench: %s showed no window\n", program.name.c_str());
                return 1;
            }
            if (run >= 0)
                program.milliseconds.push_back(
                    std::chrono::duration<double, std::milli>(*shown - started).count());
            usleep(100 * 1000);
        }
    }
    std::printf("{");
    for (size_t i = 0; i < programs.size(); ++i) {
        const auto [minimum, maximum] =
            std::minmax_element(programs[i].milliseconds.begin(), programs[i].milliseconds.end());
        std::printf("%s\"%s\": {\"median_ms\": %.2f, \"min_ms\": %.2f, \"max_ms\": %.2f}", i ? ", " : "",
                    programs[i].name.c_str(), tessel::bench::Median(programs[i].milliseconds), *minimum,
                    *maximum);
    }
    std::printf("}\n");
    return 0;
}
