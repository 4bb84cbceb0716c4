// A program's end of an emulated line: opens the port link raw, writes frames, reads
// answers with poll. Time limits here only stop a broken test; nothing asserts a time.
#pragma once

#include <QFile>
#include <QString>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace qdl::testing {

class PtyClient {
public:
    static constexpr int kPatienceMs = 5000;

    // exclusive: as the program's port opens, with TIOCEXCL.
    explicit PtyClient(const QString& path, bool exclusive = false)
        : m_fd(::open(QFile::encodeName(path).constData(),
                      O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)) {
        if (m_fd >= 0 && exclusive)
            ::ioctl(m_fd, TIOCEXCL);
        termios t{};
        if (m_fd >= 0 && ::tcgetattr(m_fd, &t) == 0) {
            ::cfmakeraw(&t);
            ::tcsetattr(m_fd, TCSANOW, &t);
        }
    }
    ~PtyClient() { Close(); }
    PtyClient(const PtyClient&) = delete;
    PtyClient& operator=(const PtyClient&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    void Close() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    bool Write(const std::vector<std::uint8_t>& bytes) {
        return ::write(m_fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }
    // Reads until n bytes have come, the line hangs up or patience runs out.
    std::vector<std::uint8_t> Read(std::size_t n) {
        std::vector<std::uint8_t> out;
        std::uint8_t buf[4096];
        while (out.size() < n) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, kPatienceMs) <= 0)
                break;
            const ssize_t got = ::read(m_fd, buf, sizeof buf);
            if (got <= 0) {
                if (got < 0 && errno == EAGAIN)
                    continue;
                break;
            }
            out.insert(out.end(), buf, buf + got);
        }
        return out;
    }
    // True when the line has hung up: POLLHUP, and a read that gives 0 or EIO.
    bool WaitForHangUp() {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, kPatienceMs) <= 0 || !(p.revents & POLLHUP))
            return false;
        std::uint8_t b;
        const ssize_t got = ::read(m_fd, &b, 1);
        return got == 0 || (got < 0 && errno == EIO);
    }

private:
    int m_fd = -1;
};

} // namespace qdl::testing
