#include "serialport.h"

#include "deadline.h"
#include "devicepath.h"
#include "serialexception.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace qdl {

namespace {

// Room for a write to drain beyond its own transmission time.
constexpr std::chrono::milliseconds kWriteMargin{1000};

bool IsHangUpError(int error) {
    return error == EIO || error == ENODEV || error == ENXIO;
}

} // namespace

CSerialPort::CSerialPort(ErrorPolicy policy) : m_policy(policy) {}

CSerialPort::~CSerialPort() {
    Close();
}

bool CSerialPort::Open(int port, const LineSettings& line) {
    Close();
    m_portNumber = port;
    return OpenPath(DevicePathForPort(port), line);
}

bool CSerialPort::Open(const QString& devicePath, const LineSettings& line) {
    Close();
    m_portNumber = -1;
    return OpenPath(devicePath, line);
}

bool CSerialPort::OpenPath(const QString& devicePath, const LineSettings& line) {
    m_devicePath = devicePath;
    const QByteArray path = devicePath.toLocal8Bit();
    // O_NOCTTY: a logger must never become this process's controlling terminal.
    // O_NONBLOCK: open must not wait for a carrier, and reads wait in poll() instead.
    UniqueFd fd(::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Valid()) {
        return Fail(errno);
    }
    // Two locks: flock() keeps out every other process that asks (including root, which
    // TIOCEXCL does not stop, and pseudo-terminals, where TIOCEXCL is not enforced alike);
    // TIOCEXCL also keeps out programs that open the device without asking.
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
        return Fail(errno);
    }
    if (::ioctl(fd.Get(), TIOCEXCL) != 0) {
        return Fail(errno);
    }
    if (!ApplyLine(fd.Get(), line)) {
        return false;
    }
    m_fd = std::move(fd);
    m_lastError = 0;
    return true;
}

bool CSerialPort::ApplyLine(int fd, const LineSettings& line) {
    termios wanted{};
    if (::tcgetattr(fd, &wanted) != 0) {
        return Fail(errno);
    }
    if (const int error = ApplyLineSettings(wanted, line); error != 0) {
        return Fail(error);
    }
    if (::tcsetattr(fd, TCSANOW, &wanted) != 0) {
        return Fail(errno);
    }
    // tcsetattr() succeeds when any one change took effect; only a read-back shows
    // whether the driver took them all (an unsupported speed or parity, for example).
    termios actual{};
    if (::tcgetattr(fd, &actual) != 0) {
        return Fail(errno);
    }
    if (!LineSettingsTookEffect(wanted, actual)) {
        return Fail(EINVAL);
    }
    m_baud = line.baud;
    return true;
}

void CSerialPort::Close() {
    if (m_fd.Valid()) {
        // Leave the device open to others again; the lock goes with the descriptor.
        ::ioctl(m_fd.Get(), TIOCNXCL);
        m_fd.Reset();
    }
}

bool CSerialPort::SetLine(const LineSettings& line) {
    if (!IsOpen()) {
        return Fail(EBADF);
    }
    return ApplyLine(m_fd.Get(), line);
}

bool CSerialPort::Purge(PurgeWhat what) {
    if (!IsOpen()) {
        return Fail(EBADF);
    }
    const int queue = what == PurgeWhat::Receive    ? TCIFLUSH
                      : what == PurgeWhat::Transmit ? TCOFLUSH
                                                    : TCIOFLUSH;
    if (::tcflush(m_fd.Get(), queue) != 0) {
        return Fail(errno);
    }
    return true;
}

bool CSerialPort::SetQueueSizes(int /*input*/, int /*output*/) {
    if (!IsOpen()) {
        return Fail(EBADF);
    }
    return true;
}

ReadResult CSerialPort::Read(std::span<std::uint8_t> buffer) {
    if (!IsOpen()) {
        Fail(EBADF);
        return {ReadStatus::Ended, 0, EBADF};
    }
    if (buffer.empty()) {
        return {};
    }
    for (;;) {
        const ssize_t n = ::read(m_fd.Get(), buffer.data(), buffer.size());
        if (n > 0) {
            return {ReadStatus::Data, static_cast<std::size_t>(n), 0};
        }
        if (n == 0) {
            // With VMIN = VTIME = 0 a tty reads nothing both when idle and after a
            // hang-up; poll() tells them apart (POLLHUP).
            return {};
        }
        const int error = errno;
        if (error == EINTR) {
            continue;
        }
        if (error == EAGAIN || error == EWOULDBLOCK) {
            return {};
        }
        if (IsHangUpError(error)) {
            m_lastError = error;
            return {ReadStatus::Ended, 0, error};
        }
        Fail(error);
        return {ReadStatus::Ended, 0, error};
    }
}

std::size_t CSerialPort::Write(std::span<const std::uint8_t> data) {
    if (!IsOpen()) {
        Fail(EBADF);
        return 0;
    }
    // About ten bits a byte on the line; twelve covers parity and two stop bits.
    const auto sendTime = std::chrono::milliseconds(data.size() * 12 * 1000 / m_baud + 1);
    const Deadline deadline(sendTime + kWriteMargin);
    std::size_t written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(m_fd.Get(), data.data() + written, data.size() - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
            continue;
        }
        const int error = n == 0 ? EAGAIN : errno;
        if (error == EINTR) {
            continue;
        }
        if (error != EAGAIN && error != EWOULDBLOCK) {
            Fail(error);
            return written;
        }
        if (deadline.Expired()) {
            Fail(ETIMEDOUT);
            return written;
        }
        pollfd pfd{m_fd.Get(), POLLOUT, 0};
        const int ready = ::poll(&pfd, 1, deadline.RemainingPollMs());
        if (ready < 0 && errno != EINTR) {
            Fail(errno);
            return written;
        }
        if (ready > 0 && (pfd.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
            Fail(EIO);
            return written;
        }
    }
    return written;
}

QString CSerialPort::LastErrorText() const {
    return SystemErrorText(LastError());
}

bool CSerialPort::Fail(int error) {
    m_lastError = error;
    if (m_policy == ErrorPolicy::Throw) {
        throw CSerialException(error);
    }
    return false;
}

} // namespace qdl
