// A time-out as a value: started once, then asked how much time is left. Read loops poll
// with the remaining time so a signal or a spurious wake-up never stretches the wait.
#pragma once

#include <chrono>

namespace qdl {

class Deadline {
public:
    using Clock = std::chrono::steady_clock;

    Deadline() = default;
    explicit Deadline(std::chrono::milliseconds timeout) { Start(timeout); }

    void Start(std::chrono::milliseconds timeout) { m_end = Clock::now() + timeout; }
    bool Expired() const { return Clock::now() >= m_end; }
    std::chrono::milliseconds Remaining() const;
    // The remaining time as a poll() time-out, rounded up so poll never returns early.
    int RemainingPollMs() const;

private:
    Clock::time_point m_end = Clock::now();
};

} // namespace qdl
