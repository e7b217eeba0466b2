#pragma once

#include <chrono>
#include <cstdint>

namespace tessel {

// Tells when an upload has stalled: no byte moved for the stall time, counted from the last byte
// that moved, never from the start. A 5 MB image over a slow, lossy link takes minutes and must
// not be cut while it still moves; one the box stopped taking ends after the stall time.
class StallWatch final {
  public:
    using Clock = std::chrono::steady_clock;

    StallWatch(Clock::duration stall, Clock::time_point start) : m_stall(stall), m_lastMove(start) {}

    // Given the bytes moved so far (sent and received together) as of `now`.
    bool stalled(std::uint64_t moved, Clock::time_point now) {
        if (moved != m_moved) {
            m_moved = moved;
            m_lastMove = now;
        }
        return now - m_lastMove >= m_stall;
    }

  private:
    Clock::duration m_stall;
    Clock::time_point m_lastMove;
    std::uint64_t m_moved = 0;
};

} // namespace tessel
