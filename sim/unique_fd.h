#pragma once

#include <unistd.h>

#include <utility>

namespace tessel::sim {

// Owns a file descriptor and closes it.
class UniqueFd final {
  public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_fd(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        Reset(std::exchange(other.m_fd, -1));
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { Reset(); }

    int Get() const { return m_fd; }
    bool Valid() const { return m_fd >= 0; }
    void Reset(int fd = -1) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

  private:
    int m_fd = -1;
};

// Wakes a thread that waits in poll(): Signal() makes Fd() readable until Drain().
class Wakeup final {
  public:
    Wakeup();
    int Fd() const { return m_fd.Get(); }
    void Signal();
    void Drain();

  private:
    UniqueFd m_fd;
};

} // namespace tessel::sim
