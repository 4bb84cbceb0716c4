#include "linesettings.h"

#include <cerrno>
#include <optional>

namespace qdl {

namespace {

std::optional<speed_t> SpeedConstant(std::uint32_t baud) {
    switch (baud) {
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    case 230400:
        return B230400;
    case 460800:
        return B460800;
    case 921600:
        return B921600;
    default:
        return std::nullopt;
    }
}

std::optional<tcflag_t> SizeFlag(int dataBits) {
    switch (dataBits) {
    case 5:
        return CS5;
    case 6:
        return CS6;
    case 7:
        return CS7;
    case 8:
        return CS8;
    default:
        return std::nullopt;
    }
}

// The control flags this code sets or clears; the rest stay as the driver reported them.
constexpr tcflag_t kControlMask =
    CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | CLOCAL | CREAD | HUPCL;
constexpr tcflag_t kInputMask =
    IXON | IXOFF | IXANY | INPCK | ISTRIP | ICRNL | INLCR | IGNCR | BRKINT | PARMRK;
constexpr tcflag_t kLocalMask = ICANON | ECHO | ECHONL | ISIG | IEXTEN;
constexpr tcflag_t kOutputMask = OPOST;

} // namespace

int ApplyLineSettings(termios& t, const LineSettings& line) {
    const auto speed = SpeedConstant(line.baud);
    const auto size = SizeFlag(line.dataBits);
    if (!speed || !size || static_cast<int>(line.parity) < 0 ||
        static_cast<int>(line.parity) > static_cast<int>(Parity::Space) || line.stopBits < 0 ||
        line.stopBits > 2 || line.flowControl < 0 || line.flowControl > 5) {
        return EINVAL;
    }
    if (line.flowControl >= 2 && line.flowControl <= 4) {
        return ENOTSUP;
    }

    cfmakeraw(&t);
    // CLOCAL: the bridge has no carrier line to wait for; HUPCL off: closing must not
    // drop the modem lines, which some loggers take as a reset.
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag &= ~HUPCL;
    // Reads never block in the driver; the reader thread waits in poll() instead.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;

    cfsetispeed(&t, *speed);
    cfsetospeed(&t, *speed);
    t.c_cflag = (t.c_cflag & ~CSIZE) | *size;

    t.c_cflag &= ~(PARENB | PARODD | CMSPAR);
    switch (line.parity) {
    case Parity::Even:
        t.c_cflag |= PARENB;
        break;
    case Parity::Mark:
        t.c_cflag |= PARENB | CMSPAR | PARODD; // stick parity bit 1
        break;
    case Parity::Odd:
        t.c_cflag |= PARENB | PARODD;
        break;
    case Parity::Space:
        t.c_cflag |= PARENB | CMSPAR; // stick parity bit 0
        break;
    case Parity::None:
        break;
    }

    // termios has no one-and-a-half stop bits; two is the nearest the receiver accepts.
    if (line.stopBits == 0) {
        t.c_cflag &= ~CSTOPB;
    } else {
        t.c_cflag |= CSTOPB;
    }

    t.c_cflag &= ~CRTSCTS;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (line.flowControl == 1) {
        t.c_cflag |= CRTSCTS;
    } else if (line.flowControl == 5) {
        t.c_iflag |= IXON | IXOFF;
    }
    return 0;
}

bool LineSettingsTookEffect(const termios& wanted, const termios& actual) {
    return (wanted.c_cflag & kControlMask) == (actual.c_cflag & kControlMask) &&
           (wanted.c_iflag & kInputMask) == (actual.c_iflag & kInputMask) &&
           (wanted.c_lflag & kLocalMask) == (actual.c_lflag & kLocalMask) &&
           (wanted.c_oflag & kOutputMask) == (actual.c_oflag & kOutputMask) &&
           wanted.c_cc[VMIN] == actual.c_cc[VMIN] && wanted.c_cc[VTIME] == actual.c_cc[VTIME] &&
           cfgetispeed(&wanted) == cfgetispeed(&actual) &&
           cfgetospeed(&wanted) == cfgetospeed(&actual);
}

} // namespace qdl
