#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace tessel::cli {

// While one exchange with a box lasts more than a second, one line on a terminal's standard error
// says what tessel waits for; it is erased when the exchange ends. Nothing when standard error is
// not a terminal, so piped output stays as it was.
class WaitNotice final {
  public:
    explicit WaitNotice(std::string what);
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
