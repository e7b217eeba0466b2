/*
 * Backs a poll() wakeup with a non-blocking eventfd counter: repeated signals add up in it, and a
 * single drain resets them all to zero.
 */
#include "sim/unique_fd.h"

#include <sys/eventfd.h>

#include <cstdint>

namespace tessel::sim {

Wakeup::Wakeup() : m_fd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

void Wakeup::Signal() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_fd.Get(), &one, sizeof one);
}

void Wakeup::Drain() {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t read = ::read(m_fd.Get(), &count, sizeof count);
}

} // namespace tessel::sim
