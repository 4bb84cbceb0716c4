#include "comportadapter.h"
#include "instrumentopener.h"
#include "qstringprinter.h"

#include <cerrno>
#include <fcntl.h>
#include <future>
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
    ~Pty() {
        if (master >= 0)
            ::close(master);
    }
};

TEST(ComPortAdapter, TellsWhyAnOpenFailed) {
    Pty pty;
    ASSERT_FALSE(pty.slavePath.isEmpty());
    CComPort first;
    CComPort second;
    // Runs on the reader thread; only this thread touches `received`.
    int received = 0;
    std::promise<void> allReceived;
    ComPortAdapter a(first, [&](std::span<const std::uint8_t> data) {
        received += static_cast<int>(data.size());
        if (received == 4)
            allReceived.set_value();
    });
    ComPortAdapter b(second);
    ASSERT_EQ(a.Open(pty.slavePath, 115200), 0);
    EXPECT_TRUE(a.IsOpen());
    // The receive path is registered with the open.
    ASSERT_EQ(::write(pty.master, "\xF2\x19\x00\x04", 4), 4);
    ASSERT_EQ(allReceived.get_future().wait_for(std::chrono::seconds(20)),
              std::future_status::ready);
    // Held by another opener: reported as busy, whichever lock refused it.
    EXPECT_EQ(b.Open(pty.slavePath, 115200), EBUSY);
    EXPECT_FALSE(b.IsOpen());
    a.Close();
    EXPECT_FALSE(a.IsOpen());
    EXPECT_EQ(b.Open(pty.slavePath, 9600), 0);
    // A port gone between the scan and the open.
    CComPort third;
    ComPortAdapter c(third);
    const int gone = c.Open(QStringLiteral("/nonexistent/ttyUSB9"), 115200);
    EXPECT_EQ(gone, ENOENT);
    EXPECT_TRUE(OpenFailureMessage("/nonexistent/ttyUSB9", gone)
                    .startsWith("Warning:Can't open /nonexistent/ttyUSB9!\n"));
}

} // namespace
} // namespace qdl::testing
