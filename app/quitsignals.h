// SIGTERM, SIGINT and SIGHUP (a logout, a closed terminal) end the program through its
// event loop, so everything it set up is cleaned away as on a normal exit. The handler
// only writes a byte to a socket pair; the event loop reads it and runs the action.
#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace qdl {

class QuitOnSignals {
public:
    explicit QuitOnSignals(std::function<void()> action);
    ~QuitOnSignals();
    QuitOnSignals(const QuitOnSignals&) = delete;
    QuitOnSignals& operator=(const QuitOnSignals&) = delete;

    // False when the socket pair could not be made (the signals then keep their default).
    bool IsActive() const { return m_notifier != nullptr; }

private:
    std::function<void()> m_action;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace qdl
