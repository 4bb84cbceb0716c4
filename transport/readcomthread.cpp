#include "readcomthread.h"

#include "deadline.h"
#include "serialexception.h"
#include "serialport.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace qdl {

CReadComThread::CReadComThread(CSerialPort& port, std::chrono::milliseconds readInterval,
                               int chunkSize, const CallbackSlot<ReceiveCallback>& onReceive,
                               const CallbackSlot<EndedCallback>& onEnded)
    : m_port(port), m_readInterval(readInterval), m_onReceive(onReceive), m_onEnded(onEnded),
      m_chunkSize(std::clamp(chunkSize, 1, kMaxChunkSize)) {}

CReadComThread::~CReadComThread() {
    Stop();
}

void CReadComThread::SetChunkSize(int size) {
    m_chunkSize.store(std::clamp(size, 1, kMaxChunkSize));
    // A read already under way may now be complete: the caller asks for what it still
    // misses, and should not wait out the quiet gap for bytes that will never come.
    if (m_resized.Valid()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_resized.Get(), &one, sizeof one);
    }
}

void CReadComThread::DiscardInput() {
    {
        const std::lock_guard lock(m_readLock);
        ++m_discards;
        m_port.Purge(PurgeWhat::Receive);
    }
    // A read under way that held dropped bytes need not wait out its quiet gap.
    if (m_resized.Valid()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_resized.Get(), &one, sizeof one);
    }
}

int CReadComThread::Start() {
    if (m_thread.joinable()) {
        return EALREADY;
    }
    m_wake.Reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    m_resized.Reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!m_wake.Valid() || !m_resized.Valid()) {
        return errno;
    }
    m_stop = false;
    m_running = true;
    try {
        m_thread = std::thread([this] { Run(); });
    } catch (const std::system_error& e) {
        m_running = false;
        return e.code().value();
    }
    return 0;
}

void CReadComThread::Stop() {
    if (!m_thread.joinable()) {
        return;
    }
    m_stop = true;
    // The eventfd stays signalled, so the reader sees it in every poll() from now on.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wake.Get(), &one, sizeof one);
    m_thread.join();
    m_wake.Reset();
    m_resized.Reset();
}

void CReadComThread::Run() {
    bool ended = false;
    int error = 0;
    while (!m_stop && !ended) {
        const std::size_t n = ReadChunk(ended, error);
        const std::lock_guard lock(m_readLock);
        if (n > 0 && !m_stop && m_heldDiscards == m_discards.load()) {
            m_onReceive.Call(std::span<const std::uint8_t>(m_buffer.data(), n));
        }
    }
    if (!ended) {
        // Bytes that arrive while closing belong to nobody.
        try {
            m_port.Purge(PurgeWhat::Receive);
        } catch (const CSerialException&) {
        }
    }
    m_running = false;
    if (ended && !m_stop) {
        m_onEnded.Call(error);
    }
}

std::size_t CReadComThread::ReadChunk(bool& ended, int& error) {
    std::size_t chunk = 0;
    std::size_t n = 0;
    Deadline quiet;
    for (;;) {
        // The first byte may take as long as it likes; after it, the read interval
        // counts from the latest byte.
        int timeoutMs = -1;
        if (n > 0) {
            if (quiet.Expired()) {
                return n;
            }
            timeoutMs = quiet.RemainingPollMs();
        }
        const Wait wait = WaitForPort(timeoutMs);
        if (wait == Wait::Stop) {
            return 0;
        }
        if (wait == Wait::TimedOut) {
            return n;
        }
        if (wait == Wait::Resized) {
            if (n > 0 && m_heldDiscards != m_discards.load()) {
                n = 0; // dropped by a discard: the read starts again with the next byte
                continue;
            }
            // Only a smaller size changes a read under way; a larger one waits for the next.
            const auto now = static_cast<std::size_t>(m_chunkSize.load());
            if (n > 0 && now < chunk) {
                chunk = now;
                if (n >= chunk) {
                    return n;
                }
            }
            continue;
        }
        ReadResult result;
        {
            const std::lock_guard lock(m_readLock);
            if (m_heldDiscards != m_discards.load()) {
                m_heldDiscards = m_discards.load();
                n = 0;
            }
            if (n == 0) {
                // The read starts with its first byte: a chunk size set while the reader
                // was idle applies to the answer now arriving.
                chunk = static_cast<std::size_t>(m_chunkSize.load());
            }
            try {
                result = m_port.Read(std::span<std::uint8_t>(m_buffer.data() + n, chunk - n));
            } catch (const CSerialException& e) {
                result = {ReadStatus::Ended, 0, e.GetError()};
            }
        }
        switch (result.status) {
        case ReadStatus::Data:
            n += result.count;
            if (n >= chunk) {
                return n;
            }
            quiet.Start(m_readInterval);
            break;
        case ReadStatus::Ended:
            // Deliver what arrived before the failure, then stop.
            ended = true;
            error = result.error;
            return n;
        case ReadStatus::Empty:
            // A tty in raw mode reads nothing both when idle and after a hang-up; only
            // poll() tells them apart. Bytes left before the hang-up were read above.
            if (wait == Wait::HangUp) {
                ended = true;
                error = EIO;
                return n;
            }
            break;
        }
    }
}

CReadComThread::Wait CReadComThread::WaitForPort(int timeoutMs) {
    if (m_stop) {
        return Wait::Stop;
    }
    pollfd fds[3] = {{m_port.NativeHandle(), POLLIN, 0},
                     {m_wake.Get(), POLLIN, 0},
                     {m_resized.Get(), POLLIN, 0}};
    const int ready = ::poll(fds, 3, timeoutMs);
    if (ready < 0) {
        // EINTR: let the caller read and wait again with the time left.
        return errno == EINTR ? Wait::Readable : Wait::HangUp;
    }
    if (ready == 0) {
        return Wait::TimedOut;
    }
    if (fds[1].revents != 0 || m_stop) {
        return Wait::Stop;
    }
    if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        return Wait::HangUp;
    }
    if (fds[0].revents == 0 && fds[2].revents != 0) {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t n = ::read(m_resized.Get(), &count, sizeof count);
        return Wait::Resized;
    }
    return Wait::Readable;
}

} // namespace qdl
