// A timer host driven by a fake clock: Advance(ms) fires every due timer in time order,
// each through the handler given at construction. Timers repeat until stopped.
#pragma once

#include "timerhost.h"

#include <cstdint>
#include <functional>
#include <map>

namespace qdl::testing {

class FakeTimerHost : public ITimerHost {
public:
    using Handler = std::function<void(int id)>;

    FakeTimerHost() = default;
    explicit FakeTimerHost(Handler handler) : m_handler(std::move(handler)) {}
    void SetHandler(Handler handler) { m_handler = std::move(handler); }

    void StartTimer(int id, int periodMs) override {
        m_timers[id] = {periodMs, m_now + periodMs};
        ++m_starts[id];
    }
    void StopTimer(int id) override { m_timers.erase(id); }
    bool IsTimerRunning(int id) const override { return m_timers.count(id) != 0; }

    // Period of a running timer; -1 when it is not running.
    int PeriodOf(int id) const {
        auto it = m_timers.find(id);
        return it == m_timers.end() ? -1 : it->second.period;
    }
    int StartCount(int id) const {
        auto it = m_starts.find(id);
        return it == m_starts.end() ? 0 : it->second;
    }
    std::int64_t Now() const { return m_now; }

    // Moves the clock on, firing due timers one at a time in order of their due time.
    void Advance(std::int64_t ms) {
        const std::int64_t target = m_now + ms;
        for (;;) {
            int nextId = 0;
            std::int64_t nextDue = target + 1;
            for (const auto& [id, t] : m_timers)
                if (t.due < nextDue) {
                    nextDue = t.due;
                    nextId = id;
                }
            if (nextDue > target)
                break;
            m_now = nextDue;
            auto& t = m_timers[nextId];
            t.due = m_now + (t.period > 0 ? t.period : 1);
            if (m_handler)
                m_handler(nextId);
        }
        m_now = target;
    }

private:
    struct Timer {
        int period = 0;
        std::int64_t due = 0;
    };
    Handler m_handler;
    std::map<int, Timer> m_timers;
    std::map<int, int> m_starts;
    std::int64_t m_now = 0;
};

} // namespace qdl::testing
