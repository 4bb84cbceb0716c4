/*
 * Exercises CSerialPort and ApplyLineSettings against a pseudo-terminal from PtyFixture: how line
 * settings map onto termios, which settings are refused and with which errno, the lock between two
 * openers, paths that are not terminals, and reads that do not block. Several tests run under both
 * error policies. The default policy returns false or 0 and records LastError, while
 * ErrorPolicy::Throw raises CSerialException with the same errno. Where a refused open is followed
 * by a fresh port opening the same path, that open must succeed, so the failure is shown to leave
 * nothing holding the device.
 */
#include "ptyfixture.h"
#include "serialexception.h"
#include "serialport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>

namespace qdl::testing {
namespace {

using SerialPortTest = PtyFixture;

// Pairs a LineSettings with the termios bits it must produce; speed is the Bxxx constant that
// cfgetispeed returns, and size is a CSn value.
struct LineCase {
    const char* name;
    LineSettings line;
    speed_t speed;
    tcflag_t size;
    tcflag_t parity; // PARENB | PARODD | CMSPAR as expected
    bool twoStopBits;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class LineMappingTest : public ::testing::TestWithParam<LineCase> {};

// Each parameter lands in termios as the line needs it, and the line is raw.
TEST_P(LineMappingTest, MapsOntoRawTermios) {
    const LineCase& c = GetParam();
    // The struct starts with cooked-mode, software-flow, CR translation, HUPCL and RTS/CTS bits
    // set, so the checks below prove ApplyLineSettings clears them rather than finding them
    // already clear.
    termios t{};
    t.c_lflag = ICANON | ECHO | ISIG;
    t.c_oflag = OPOST;
    t.c_iflag = ICRNL | IXON;
    t.c_cflag = HUPCL | CRTSCTS;
    ASSERT_EQ(ApplyLineSettings(t, c.line), 0);
    EXPECT_EQ(cfgetispeed(&t), c.speed);
    EXPECT_EQ(cfgetospeed(&t), c.speed);
    EXPECT_EQ(t.c_cflag & CSIZE, c.size);
    EXPECT_EQ(t.c_cflag & (PARENB | PARODD | CMSPAR), c.parity);
    EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStopBits);
    EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD | HUPCL), tcflag_t(CLOCAL | CREAD));
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL), 0u);
    EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
    // VMIN and VTIME of 0 make a read return at once with whatever is waiting, even nothing.
    EXPECT_EQ(t.c_cc[VMIN], 0);
    EXPECT_EQ(t.c_cc[VTIME], 0);
}

// The fourth LineSettings field is a stop-bit code. 0 gives one stop bit, while 1 (the
// one-and-a-half case) and 2 both set CSTOPB, since termios has only one or two. Mark parity sets
// PARENB, PARODD and CMSPAR; Space parity sets PARENB and CMSPAR.
const LineCase kLines[] = {
    {"Logger115200", {115200, Parity::None, 8, 0, 0}, B115200, CS8, 0, false},
    {"Logger9600", {9600, Parity::None, 8, 0, 0}, B9600, CS8, 0, false},
    {"Even7Two", {19200, Parity::Even, 7, 2, 0}, B19200, CS7, PARENB, true},
    {"OddOneAndHalf", {57600, Parity::Odd, 8, 1, 0}, B57600, CS8, PARENB | PARODD, true},
    {"Mark", {9600, Parity::Mark, 8, 0, 0}, B9600, CS8, PARENB | PARODD | CMSPAR, false},
    {"Space", {9600, Parity::Space, 5, 0, 0}, B9600, CS5, PARENB | CMSPAR, false},
};

INSTANTIATE_TEST_SUITE_P(Lines, LineMappingTest, ::testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.name); });

// A pseudo-terminal takes speed and stop bits but always keeps 8 bits without parity;
// the read-back after tcsetattr() catches what did not stick.
TEST_F(SerialPortTest, LineIsReadBackAfterSetting) {
    for (const LineCase& c : kLines) {
        SCOPED_TRACE(c.name);
        // Traced through kLines: Logger115200 and Logger9600 open. Even7Two, OddOneAndHalf, Mark
        // and Space fail with EINVAL, and each leaves the port closed.
        const bool ptyTakesIt = c.size == CS8 && c.parity == 0;
        CSerialPort port;
        ASSERT_EQ(port.Open(Path(), c.line), ptyTakesIt) << port.LastErrorText().toStdString();
        if (!ptyTakesIt) {
            EXPECT_EQ(port.LastError(), EINVAL);
            EXPECT_FALSE(port.IsOpen());
            continue;
        }
        const termios t = SlaveTermios();
        EXPECT_EQ(cfgetospeed(&t), c.speed);
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStopBits);
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
        // HUPCL is checked on the live terminal as well, not only in a mapped struct.
        EXPECT_EQ(t.c_cflag & HUPCL, 0u);
    }
}

TEST_F(SerialPortTest, FlowControlMapsOntoTermios) {
    CSerialPort port;
    ASSERT_TRUE(port.Open(Path(), LineSettings{115200, Parity::None, 8, 0, 1}));
    EXPECT_NE(SlaveTermios().c_cflag & CRTSCTS, 0u);
    // SetLine on an open port replaces the flow setting. Code 1 set RTS/CTS; code 5 clears it and
    // sets XON/XOFF in both directions.
    ASSERT_TRUE(port.SetLine(LineSettings{115200, Parity::None, 8, 0, 5}));
    termios t = SlaveTermios();
    EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF), tcflag_t(IXON | IXOFF));
}

// error is the errno the refused open must leave in LastError.
struct RefusedLine {
    const char* name;
    LineSettings line;
    int error;
};

void PrintTo(const RefusedLine& c, std::ostream* os) {
    *os << c.name;
}

class RefusedLineTest : public SerialPortTest, public ::testing::WithParamInterface<RefusedLine> {};

// A line termios cannot express is refused, and the device is not left open.
TEST_P(RefusedLineTest, RefusesAndLeavesClosed) {
    const RefusedLine& c = GetParam();
    CSerialPort port;
    EXPECT_FALSE(port.Open(Path(), c.line));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.LastError(), c.error);

    // Nothing of the failed attempt holds the device.
    CSerialPort next;
    // Opening a fresh port on the same path shows the refused attempt released its descriptor and
    // lock.
    EXPECT_TRUE(next.Open(Path()));
}

// 12345 and 0 have no termios rate. Flow code 4 is refused with ENOTSUP rather than EINVAL, while
// flow code 6, parity 5, stop-bit code 3 and 9 data bits are out of range.
INSTANTIATE_TEST_SUITE_P(
    Lines, RefusedLineTest,
    ::testing::Values(RefusedLine{"OddSpeed", {12345, Parity::None, 8, 0, 0}, EINVAL},
                      RefusedLine{"ZeroSpeed", {0, Parity::None, 8, 0, 0}, EINVAL},
                      RefusedLine{"NineBits", {9600, Parity::None, 9, 0, 0}, EINVAL},
                      RefusedLine{"ParityFive", {9600, static_cast<Parity>(5), 8, 0, 0}, EINVAL},
                      RefusedLine{"StopBitsThree", {9600, Parity::None, 8, 3, 0}, EINVAL},
                      RefusedLine{"DsrDtrFlow", {9600, Parity::None, 8, 0, 4}, ENOTSUP},
                      RefusedLine{"FlowSix", {9600, Parity::None, 8, 0, 6}, EINVAL}),
    [](const auto& info) { return std::string(info.param.name); });

// The lock is what keeps a second opener out (TIOCEXCL does not stop root); it is
// released by Close.
TEST_F(SerialPortTest, SecondExclusiveOpenFailsUntilClosed) {
    CSerialPort first;
    ASSERT_TRUE(first.Open(Path()));

    CSerialPort second;
    // A second CSerialPort in the same process is kept out as well; either EWOULDBLOCK or EBUSY is
    // accepted.
    EXPECT_FALSE(second.Open(Path()));
    EXPECT_FALSE(second.IsOpen());
    EXPECT_TRUE(second.LastError() == EWOULDBLOCK || second.LastError() == EBUSY)
        << second.LastError();

    CSerialPort throwing(ErrorPolicy::Throw);
    try {
        throwing.Open(Path());
        // Reached only if Open returned instead of throwing.
        ADD_FAILURE() << "second open did not raise";
    } catch (const CSerialException& e) {
        EXPECT_TRUE(e.GetError() == EWOULDBLOCK || e.GetError() == EBUSY) << e.GetError();
        EXPECT_FALSE(e.GetErrorMessage().isEmpty());
    }

    first.Close();
    // The same second object opens once first is closed, so its earlier failed Open left it
    // reusable.
    EXPECT_TRUE(second.Open(Path())) << second.LastErrorText().toStdString();
}

TEST_F(SerialPortTest, OpenOfOpenPortReplacesIt) {
    CSerialPort port;
    ASSERT_TRUE(port.Open(Path()));
    // The old descriptor (and its lock) goes first, so reopening the same device works.
    EXPECT_TRUE(port.Open(Path(), LineSettings{9600, Parity::None, 8, 0, 0}));
    // The speed read back from the slave must be the second Open's 9600, not one left over from
    // the first open.
    const termios t = SlaveTermios();
    EXPECT_EQ(cfgetospeed(&t), B9600);
}

struct BadDevice {
    const char* name;
    const char* file; // created in a temporary folder: "" none, "file", "dir"
    int error;
};

void PrintTo(const BadDevice& c, std::ostream* os) {
    *os << c.name;
}

class BadDeviceTest : public ::testing::TestWithParam<BadDevice> {};

// Paths that are no serial device fail with the system's reason under both policies.
TEST_P(BadDeviceTest, FailsWithReason) {
    const BadDevice& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("ttyUSB0"));
    // The path is made a regular file or a directory, or left missing. Opening a regular file
    // gives ENOTTY, a directory EISDIR, and a missing path ENOENT.
    if (std::string(c.file) == "file") {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    } else if (std::string(c.file) == "dir") {
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("ttyUSB0")));
    }

    CSerialPort port;
    EXPECT_FALSE(port.Open(path));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.LastError(), c.error);
    EXPECT_FALSE(port.LastErrorText().isEmpty());

    CSerialPort throwing(ErrorPolicy::Throw);
    try {
        throwing.Open(path);
        ADD_FAILURE() << "open did not raise";
    } catch (const CSerialException& e) {
        EXPECT_EQ(e.GetError(), c.error);
        // The thrown message must equal the system text for that errno as SystemErrorText gives
        // it, not some other wording.
        EXPECT_EQ(e.GetErrorMessage(), SystemErrorText(c.error));
    }
    EXPECT_FALSE(throwing.IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Paths, BadDeviceTest,
                         ::testing::Values(BadDevice{"Missing", "", ENOENT},
                                           BadDevice{"RegularFile", "file", ENOTTY},
                                           BadDevice{"Directory", "dir", EISDIR}),
                         [](const auto& info) { return std::string(info.param.name); });

// Operations on a closed port fail instead of touching a stale descriptor.
TEST(SerialPortClosedTest, OperationsFailWithBadDescriptor) {
    // A default-constructed port was never opened, so each call meets no valid descriptor. Purge
    // records EBADF, Write gives 0 bytes, and Read reports Ended rather than Empty.
    CSerialPort port;
    EXPECT_FALSE(port.Purge(PurgeWhat::Both));
    EXPECT_EQ(port.LastError(), EBADF);
    EXPECT_EQ(port.Write(Sequence(4)), 0u);
    std::uint8_t buffer[4];
    EXPECT_EQ(port.Read(buffer).status, ReadStatus::Ended);

    // Under ErrorPolicy::Throw the same failures raise instead of returning.
    CSerialPort throwing(ErrorPolicy::Throw);
    EXPECT_THROW(throwing.Purge(PurgeWhat::Receive), CSerialException);
    EXPECT_THROW(throwing.SetQueueSizes(1024, 1024), CSerialException);
}

TEST_F(SerialPortTest, ReadTakesWhatWaitsWithoutBlocking) {
    CSerialPort port;
    ASSERT_TRUE(port.Open(Path()));
    std::uint8_t buffer[16];
    // Nothing has been sent yet, so Read must come back Empty at once instead of waiting for data.
    EXPECT_EQ(port.Read(buffer).status, ReadStatus::Empty);

    const auto bytes = Sequence(5, 0x10);
    Send(bytes);
    std::vector<std::uint8_t> got;
    // The five bytes may arrive over several reads, so the loop polls the port's own descriptor,
    // waiting up to 10 s each time, and gathers until all are in; an Ended status fails the test
    // instead of looping.
    while (got.size() < bytes.size()) {
        pollfd pfd{port.NativeHandle(), POLLIN, 0};
        ASSERT_GT(::poll(&pfd, 1, 10000), 0);
        const ReadResult r = port.Read(buffer);
        ASSERT_NE(r.status, ReadStatus::Ended);
        got.insert(got.end(), buffer, buffer + r.count);
    }
    EXPECT_EQ(got, bytes);

    // After a hang-up the read gives nothing (or fails, depending on the driver); only
    // poll() reports it, which is what the reader thread relies on.
    Unplug();
    pollfd pfd{port.NativeHandle(), POLLIN, 0};
    ASSERT_GT(::poll(&pfd, 1, 10000), 0);
    EXPECT_NE(pfd.revents & POLLHUP, 0);
    EXPECT_NE(port.Read(buffer).status, ReadStatus::Data);
}

} // namespace
} // namespace qdl::testing
