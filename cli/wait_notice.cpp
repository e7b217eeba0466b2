/*
 * Prints a waiting line from a background thread once QuietWait has passed, and erases it when the
 * notice is destroyed or EraseWaitLine is called. LineOnScreen is shared by both paths, and its
 * exchange lets only one of them erase.
 */
#include "cli/wait_notice.h"

#include "platform/terminal.h"

#include <atomic>
#include <chrono>
#include <cstdio>

namespace tessel::cli {
namespace {

using namespace std::chrono_literals;

constexpr auto QuietWait = 1s;
constexpr char EraseLine[] = "\r\033[K";

std::atomic<bool> LineOnScreen{false};

} // namespace

WaitNotice::WaitNotice(std::string what, bool onTerminal) : m_what(std::move(what)) {
    if (onTerminal)
        m_thread = std::thread(&WaitNotice::showAfterASecond, this);
}

WaitNotice::~WaitNotice() {
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_over = true;
    }
    m_ended.notify_one();
    m_thread.join();
    // The thread has been joined, so m_shown can be read without the lock.
    if (m_shown)
        EraseWaitLine();
}

void WaitNotice::showAfterASecond() {
    std::unique_lock lock(m_mutex);
    if (m_ended.wait_for(lock, QuietWait, [this] { return m_over; }))
        return;
    std::fprintf(stderr, "%swaiting for %s", EraseLine, m_what.c_str());
    std::fflush(stderr);
    m_shown = true;
    LineOnScreen = true;
}

void EraseWaitLine() {
    if (LineOnScreen.exchange(false))
        WriteStandardError({EraseLine, sizeof EraseLine - 1});
}

} // namespace tessel::cli
