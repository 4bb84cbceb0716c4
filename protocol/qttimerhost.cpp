#include "qttimerhost.h"

#include <QTimerEvent>

namespace qdl {

QtTimerHost::QtTimerHost(Handler handler, QObject* parent)
    : QObject(parent), m_handler(std::move(handler)) {}

QtTimerHost::~QtTimerHost() {
    for (const auto& [id, qtId] : m_qtIdOf)
        killTimer(qtId);
}

void QtTimerHost::StartTimer(int id, int periodMs) {
    StopTimer(id);
    // Precise: the protocol's 10 ms steps set the pace of a download.
    const int qtId = startTimer(periodMs, Qt::PreciseTimer);
    if (qtId != 0)
        m_qtIdOf[id] = qtId;
}

void QtTimerHost::StopTimer(int id) {
    auto it = m_qtIdOf.find(id);
    if (it == m_qtIdOf.end())
        return;
    killTimer(it->second);
    m_qtIdOf.erase(it);
}

bool QtTimerHost::IsTimerRunning(int id) const {
    return m_qtIdOf.count(id) != 0;
}

void QtTimerHost::timerEvent(QTimerEvent* event) {
    for (const auto& [id, qtId] : m_qtIdOf)
        if (qtId == event->timerId()) {
            if (m_handler)
                m_handler(id); // may start or stop timers, so nothing is used after it
            return;
        }
}

} // namespace qdl
