// Timers by id, as the protocol and discovery use them. The host fires a started timer
// by calling back the owner's timer handler with the id; a real host uses the event
// loop, tests use a fake clock.
#pragma once

namespace qdl {

class ITimerHost {
public:
    virtual ~ITimerHost() = default;
    // Starts (or restarts) the repeating timer id with the given period.
    virtual void StartTimer(int id, int periodMs) = 0;
    virtual void StopTimer(int id) = 0;
    virtual bool IsTimerRunning(int id) const = 0;
};

} // namespace qdl
