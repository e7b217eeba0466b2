#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace tessel::cli {

// While one exchange with a box lasts more than a second, one line on a terminal's standard error
// says what tessel waits for; it is erased when the exchange ends. Nothing unless onTerminal (the
// process's standard error is a terminal), so piped output stays as it was. The line goes to the
// process's standard error itself, so that a signal handler can erase it.
class WaitNotice final {
  public:
    WaitNotice(std::string what, bool onTerminal);
    ~WaitNotice();
    WaitNotice(const WaitNotice&) = delete;
    WaitNotice& operator=(const WaitNotice&) = delete;

  private:
    void showAfterASecond();

    std::string m_what;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_over = false;
    bool m_shown = false;
    std::thread m_thread;
};

// Erases a shown line at once; for a process that ends before the notice's destructor runs.
// Safe in a signal handler.
void EraseWaitLine();

} // namespace tessel::cli
