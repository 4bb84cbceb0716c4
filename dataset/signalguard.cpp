#include "signalguard.h"

#include <atomic>
#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace qdl {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The socket the handler writes to: the guard in charge's. A lock-free atomic is safe to
// read in a signal handler.
std::atomic<int> g_writeEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

void OnSignal(int signal) {
    const int saved = errno;
    const int fd = g_writeEnd.load();
    if (fd >= 0) {
        const auto byte = static_cast<unsigned char>(signal);
        [[maybe_unused]] const auto n = ::write(fd, &byte, 1);
    }
    errno = saved;
}

} // namespace

SignalGuard::SignalGuard(std::function<void(int)> action) : m_action(std::move(action)) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, m_pair) != 0) {
        m_pair[0] = m_pair[1] = -1;
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_pair[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { Drain(); });
    m_previousWriteEnd = g_writeEnd.exchange(m_pair[1]);
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    // A read or write the signal interrupts goes on instead of failing with EINTR.
    sa.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &sa, &m_previous[i]);
}

SignalGuard::~SignalGuard() {
    if (!m_notifier)
        return;
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &m_previous[i], nullptr);
    g_writeEnd.store(m_previousWriteEnd);
    m_notifier.reset();
    ::close(m_pair[0]);
    ::close(m_pair[1]);
}

void SignalGuard::Drain() {
    unsigned char buffer[16];
    ssize_t n = 0;
    int last = 0;
    while ((n = ::read(m_pair[0], buffer, sizeof buffer)) > 0)
        last = buffer[n - 1];
    if (last == 0)
        return;
    m_signal = last;
    if (m_action)
        m_action(m_signal);
}

} // namespace qdl
