// The fetch link keeps the tool's 200 ms read interval unless a test shortens it, and
// keeps what one open read away from the next.
#include "fetchlink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

using namespace std::chrono_literals;

TEST(FetchLink, ReadIntervalIsTheToolsUnlessAValidShorterOneIsSet) {
    struct Case {
        const char* value; // nullptr: unset
        std::chrono::milliseconds interval;
    };
    const Case cases[] = {
        {nullptr, 200ms}, {"10", 10ms},  {"1", 1ms},     {"200", 200ms},
        {"0", 200ms},     {"-5", 200ms}, {"201", 200ms}, {"ten", 200ms},
    };
    for (const Case& c : cases) {
        if (c.value)
            qputenv("DATALOGGER_FETCH_READ_INTERVAL_MS", c.value);
        else
            qunsetenv("DATALOGGER_FETCH_READ_INTERVAL_MS");
        EXPECT_EQ(qdl::fetch::FetchReadInterval(), c.interval) << (c.value ? c.value : "unset");
    }
    qunsetenv("DATALOGGER_FETCH_READ_INTERVAL_MS");
}

namespace {

// A pseudo-terminal stands in for the logger's port.
struct FetchPty {
    int master = -1;
    QString slavePath;
    FetchPty() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0)
            slavePath = QString::fromLocal8Bit(::ptsname(master));
    }
    ~FetchPty() {
        if (master >= 0)
            ::close(master);
    }
    bool Send(const char* text) const {
        const auto n = static_cast<ssize_t>(std::strlen(text));
        return ::write(master, text, static_cast<std::size_t>(n)) == n;
    }
};

} // namespace

// Bytes the reader took before a close never reach the handler after the next open.
TEST(FetchLink, ChunkReadBeforeACloseStaysWithThatOpen) {
    qputenv("DATALOGGER_FETCH_READ_INTERVAL_MS", "1");
    FetchPty pty;
    ASSERT_FALSE(pty.slavePath.isEmpty());
    QByteArray received;
    qdl::fetch::FetchLink link([&](std::span<const std::uint8_t> chunk) {
        received.append(reinterpret_cast<const char*>(chunk.data()),
                        static_cast<qsizetype>(chunk.size()));
    });
    ASSERT_TRUE(link.Open(pty.slavePath)) << link.ErrorText().toStdString();
    ASSERT_TRUE(pty.Send("old"));
    // The reader reads and posts the chunk while this thread runs no events.
    QThread::msleep(300);
    link.Close();
    ASSERT_TRUE(link.Open(pty.slavePath)) << link.ErrorText().toStdString();
    QCoreApplication::processEvents();
    EXPECT_TRUE(received.isEmpty()) << received.toStdString();

    ASSERT_TRUE(pty.Send("new"));
    QElapsedTimer clock;
    clock.start();
    while (received.size() < 3 && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(received, QByteArray("new"));
    qunsetenv("DATALOGGER_FETCH_READ_INTERVAL_MS");
}
