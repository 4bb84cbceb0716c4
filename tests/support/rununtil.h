// Runs the event loop until a condition holds: the end-to-end tests wait on what the
// programs do (a logger listed, a download ended), never on the clock.
#pragma once

#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace qdl::testing {

// Runs the event loop until done() holds, at most 20 s; returns done() at the end.
inline bool RunUntil(const std::function<bool()>& done) {
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    poll.callOnTimeout([&] {
        if (done())
            loop.quit();
    });
    poll.start(5);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

} // namespace qdl::testing
