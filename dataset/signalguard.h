// SIGTERM, SIGINT and SIGHUP (a service manager or kill, Ctrl+C, a logout or a closed
// terminal) handled on the event loop, so a program ends through its normal path and
// cleans up what it set up. The handler only writes the signal's number to a socket pair
// (keeping errno, restarting interrupted system calls); the event loop reads it and runs
// the action. One guard is in charge at a time: a newer one takes the signals over until
// it is gone, then the older one has them again.
#pragma once

#include <QSocketNotifier>
#include <csignal>
#include <functional>
#include <memory>

namespace qdl {

class SignalGuard {
public:
    // action runs on the event loop with the signal received.
    explicit SignalGuard(std::function<void(int signal)> action);
    // Gives the signals back to the handlers there were before.
    ~SignalGuard();
    SignalGuard(const SignalGuard&) = delete;
    SignalGuard& operator=(const SignalGuard&) = delete;

    // False when the socket pair could not be made (the signals then keep their handlers).
    bool IsActive() const { return m_notifier != nullptr; }
    // The last signal received; 0 before any.
    int Signal() const { return m_signal; }

private:
    void Drain();

    std::function<void(int)> m_action;
    int m_pair[2] = {-1, -1};
    int m_previousWriteEnd = -1;
    struct sigaction m_previous[3]{};
    std::unique_ptr<QSocketNotifier> m_notifier;
    int m_signal = 0;
};

} // namespace qdl
