// The fetch link keeps the tool's 200 ms read interval unless a test shortens it, and
// keeps what one open read away from the next.
#include "fetchlink.h"
#include "scopedenvironment.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTest>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

using namespace std::chrono_literals;
using qdl::testing::ScopedEnvironment;

namespace {

constexpr char kIntervalVariable[] = "DATALOGGER_FETCH_READ_INTERVAL_MS";

} // namespace

TEST(FetchLink, ReadIntervalIsTheToolsUnlessAValidShorterOneIsSet) {
    struct Case {
        const char* value; // nullptr: unset
        std::chrono::milliseconds interval;
    };
    const Case cases[] = {
        {nullptr, 200ms}, {"10", 10ms},  {"1", 1ms},     {"200", 200ms},
        {"0", 200ms},     {"-5", 200ms}, {"201", 200ms}, {"ten", 200ms},
    };
    ScopedEnvironment interval(kIntervalVariable, nullptr);
    for (const Case& c : cases) {
        interval.Set(c.value);
        EXPECT_EQ(qdl::fetch::FetchReadInterval(), c.interval) << (c.value ? c.value : "unset");
    }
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

// Runs once, on this thread, when the first queued call reaches the port link: at that
// moment a chunk the reader posted is on its way and not yet handed over.
class FirstPortLinkCall : public QObject {
public:
    explicit FirstPortLinkCall(std::function<void()> action) : m_action(std::move(action)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    bool Ran() const { return m_ran; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_ran && event->type() == QEvent::MetaCall &&
            dynamic_cast<qdl::PortLink*>(watched) != nullptr) {
            m_ran = true;
            m_action();
        }
        return false; // the call goes on to the link
    }

private:
    std::function<void()> m_action;
    bool m_ran = false;
};

} // namespace

// Bytes the reader took before a close never reach the handler after the next open.
TEST(FetchLink, ChunkReadBeforeACloseStaysWithThatOpen) {
    const ScopedEnvironment interval(kIntervalVariable, "1");
    FetchPty pty;
    ASSERT_FALSE(pty.slavePath.isEmpty());
    QByteArray received;
    qdl::fetch::FetchLink link([&](std::span<const std::uint8_t> chunk) {
        received.append(reinterpret_cast<const char*>(chunk.data()),
                        static_cast<qsizetype>(chunk.size()));
    });
    ASSERT_TRUE(link.Open(pty.slavePath)) << link.ErrorText().toStdString();
    // The port is closed and opened again between the reader posting "old" and the link
    // taking it in, whatever the threads' pace.
    bool reopened = false;
    FirstPortLinkCall reopen([&] {
        link.Close();
        reopened = link.Open(pty.slavePath);
    });
    ASSERT_TRUE(pty.Send("old"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return reopen.Ran(); }, 20000));
    ASSERT_TRUE(reopened) << link.ErrorText().toStdString();
    EXPECT_TRUE(received.isEmpty()) << received.toStdString();

    ASSERT_TRUE(pty.Send("new"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() >= 3; }, 20000));
    EXPECT_EQ(received, QByteArray("new"));
}
