// The port link on a pseudo-terminal: chunks and hang-ups reach the event-loop thread, a
// port held elsewhere is reported as busy with the same help wherever it is opened.
#include "comportadapter.h"
#include "instrumentopener.h"
#include "portlink.h"
#include "qstringprinter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

namespace qdl::testing {
namespace {

// A pseudo-terminal stands in for the logger's port.
struct Pty {
    int master = -1;
    QString slavePath;
    Pty() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0)
            slavePath = QString::fromLocal8Bit(::ptsname(master));
    }
    ~Pty() { CloseMaster(); }
    void CloseMaster() {
        if (master >= 0)
            ::close(master);
        master = -1;
    }
};

// Runs the event loop until done() holds, at most 20 s.
bool RunUntil(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer poll;
    poll.callOnTimeout([&] {
        if (done())
            loop.quit();
    });
    poll.start(2);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    if (!done())
        loop.exec();
    return done();
}

TEST(PortLink, DeliversChunksAndHangUpOnTheEventLoopThread) {
    Pty pty;
    ASSERT_FALSE(pty.slavePath.isEmpty());
    PortLink link;
    std::vector<std::uint8_t> received;
    bool offThread = false;
    int hangUps = 0;
    link.SetReceiver([&](std::span<const std::uint8_t> chunk) {
        offThread |= QThread::currentThread() != QCoreApplication::instance()->thread();
        received.insert(received.end(), chunk.begin(), chunk.end());
    });
    link.SetHangUp([&] { ++hangUps; });
    ASSERT_EQ(link.Open(pty.slavePath, 115200), 0);
    EXPECT_TRUE(link.IsOpen());
    ASSERT_EQ(::write(pty.master, "\xF2\x19\x00\x04", 4), 4);
    ASSERT_TRUE(RunUntil([&] { return received.size() == 4; }));
    EXPECT_EQ(received, (std::vector<std::uint8_t>{0xF2, 0x19, 0x00, 0x04}));
    EXPECT_FALSE(offThread);

    pty.CloseMaster();
    ASSERT_TRUE(RunUntil([&] { return hangUps == 1; }));
    EXPECT_FALSE(offThread);
}

TEST(PortLink, BusyOrForbiddenPortGetsTheHelpfulMessage) {
    Pty pty;
    ASSERT_FALSE(pty.slavePath.isEmpty());
    PortLink holder;
    ASSERT_EQ(holder.Open(pty.slavePath, 115200), 0);

    // Held by another opener: busy, whichever lock refused it, also through discovery's
    // adapter; the message names the usual holders.
    PortLink second;
    ComPortAdapter adapter(second);
    EXPECT_EQ(second.Open(pty.slavePath, 115200), EBUSY);
    EXPECT_EQ(adapter.Open(pty.slavePath, 115200), EBUSY);
    EXPECT_FALSE(second.IsOpen());
    const QString busy = OpenFailureMessage(pty.slavePath, EBUSY);
    EXPECT_TRUE(busy.startsWith(QStringLiteral("Warning:Can't open ") + pty.slavePath +
                                QStringLiteral("!\n")));
    EXPECT_TRUE(busy.contains(QStringLiteral("ModemManager"))) << busy;
    for (const int forbidden : {EACCES, EPERM})
        EXPECT_TRUE(
            OpenFailureMessage(pty.slavePath, forbidden).contains(QStringLiteral("dialout")));

    holder.Close();
    EXPECT_EQ(adapter.Open(pty.slavePath, 9600), 0);
    EXPECT_EQ(second.Open(QStringLiteral("/nonexistent/ttyUSB9"), 115200), ENOENT);
    EXPECT_EQ(
        OpenFailureMessage(QStringLiteral("/nonexistent/ttyUSB9"), ENOENT),
        QStringLiteral("Warning:Can't open /nonexistent/ttyUSB9!\nNo such file or directory."));
}

} // namespace
} // namespace qdl::testing
