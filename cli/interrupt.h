// Ctrl+C (SIGINT) and SIGTERM during a wait: the handler only writes a byte to a pipe;
// the event loop reads it and runs the action, so nothing unsafe runs in the signal.
// A command that was stopped ends with ExitCode(): 130 after SIGINT, 143 after SIGTERM,
// as a shell reports a program the signal ended. A command that runs until it is stopped
// (a service) handles the signal as its normal end instead and returns 0.
#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace qdl::cli {

class InterruptGuard {
public:
    explicit InterruptGuard(std::function<void()> action);
    ~InterruptGuard();
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

    // The last signal received (SIGINT or SIGTERM); 0 before any.
    int Signal() const { return m_signal; }
    // The exit code of a command the signal stopped: 128 + the signal's number.
    int ExitCode() const;

private:
    std::function<void()> m_action;
    std::unique_ptr<QSocketNotifier> m_notifier;
    int m_signal = 0;
};

} // namespace qdl::cli
