// The signal guard both programs use: each of the three signals reaches its action on the
// event loop, a newer guard takes over and hands back, and the handlers there were before
// are restored.
#include "signalguard.h"

#include <QtTest>
#include <csignal>

namespace qdl::testing {

class SignalGuardTest : public QObject {
    Q_OBJECT
private slots:
    void eachSignalRunsTheActionOnTheEventLoop_data();
    void eachSignalRunsTheActionOnTheEventLoop();
    void aNewerGuardTakesOverAndHandsBack();
    // A read or write the signal interrupts goes on instead of failing with EINTR.
    void restartsInterruptedCalls();
};

void SignalGuardTest::eachSignalRunsTheActionOnTheEventLoop_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void SignalGuardTest::eachSignalRunsTheActionOnTheEventLoop() {
    QFETCH(int, signal);
    QList<int> received;
    struct sigaction before {};
    sigaction(signal, nullptr, &before);
    {
        SignalGuard guard([&received](int s) { received << s; });
        QVERIFY(guard.IsActive());
        QCOMPARE(guard.Signal(), 0);
        QVERIFY(::raise(signal) == 0);
        // Not in the handler: only once the event loop runs.
        QVERIFY(received.isEmpty());
        QTRY_COMPARE(received, QList<int>{signal});
        QCOMPARE(guard.Signal(), signal);
    }
    struct sigaction after {};
    sigaction(signal, nullptr, &after);
    QVERIFY(after.sa_handler == before.sa_handler);
}

void SignalGuardTest::aNewerGuardTakesOverAndHandsBack() {
    // Whatever was set before the first guard comes back after the last.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before {};
    sigaction(SIGHUP, &ignore, &before);
    QList<int> outer, inner;
    {
        SignalGuard first([&outer](int s) { outer << s; });
        {
            SignalGuard second([&inner](int s) { inner << s; });
            ::raise(SIGTERM);
            QTRY_COMPARE(inner, QList<int>{SIGTERM});
        }
        ::raise(SIGINT);
        QTRY_COMPARE(outer, QList<int>{SIGINT});
        QCOMPARE(inner, QList<int>{SIGTERM});
    }
    struct sigaction after {};
    sigaction(SIGHUP, &before, &after);
    QVERIFY(after.sa_handler == SIG_IGN);
}

void SignalGuardTest::restartsInterruptedCalls() {
    SignalGuard guard([](int) {});
    for (int s : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction now {};
        sigaction(s, nullptr, &now);
        QVERIFY(now.sa_flags & SA_RESTART);
    }
}

} // namespace qdl::testing

QTEST_GUILESS_MAIN(qdl::testing::SignalGuardTest)
#include "signalguard_test.moc"
