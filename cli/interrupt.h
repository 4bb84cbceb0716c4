// Ctrl+C (SIGINT) and SIGTERM during a wait: the handler only writes a byte to a pipe;
// the event loop reads it and runs the action, so nothing unsafe runs in the signal.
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

private:
    std::function<void()> m_action;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace qdl::cli
