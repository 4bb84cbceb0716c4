// Timers by id over the Qt event loop: each started id runs a QObject timer whose events
// call the handler with that id. Lives on (and is used from) the event-loop thread.
#pragma once

#include "timerhost.h"

#include <QObject>
#include <functional>
#include <map>

namespace qdl {

class QtTimerHost final : public QObject, public ITimerHost {
public:
    using Handler = std::function<void(int id)>;

    explicit QtTimerHost(Handler handler = {}, QObject* parent = nullptr);
    ~QtTimerHost() override;
    void SetHandler(Handler handler) { m_handler = std::move(handler); }

    void StartTimer(int id, int periodMs) override;
    void StopTimer(int id) override;
    bool IsTimerRunning(int id) const override;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    Handler m_handler;
    std::map<int, int> m_qtIdOf; // our id -> Qt's timer id
};

} // namespace qdl
