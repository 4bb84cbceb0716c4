// A command's wait that a signal may end: Ctrl+C (SIGINT), SIGTERM or SIGHUP runs the
// action on the event loop (through the core's SignalGuard). A command that was stopped
// ends with ExitCode(): 128 + the signal's number (130, 143, 129), as a shell reports a
// program the signal ended. A command that runs until it is stopped (a service) handles
// the signal as its normal end instead and returns 0.
#pragma once

#include "signalguard.h"

#include <functional>

namespace qdl::cli {

class InterruptGuard {
public:
    explicit InterruptGuard(std::function<void()> action)
        : m_guard([action = std::move(action)](int) {
              if (action)
                  action();
          }) {}

    // The last signal received; 0 before any.
    int Signal() const { return m_guard.Signal(); }
    // The exit code of a command the signal stopped.
    int ExitCode() const;

private:
    SignalGuard m_guard;
};

} // namespace qdl::cli
