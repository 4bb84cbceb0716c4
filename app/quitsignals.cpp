/*
 * Routes termination signals into the Qt event loop through one socket pair shared by the whole
 * process. The handler writes a byte to one end. A socket notifier on the other end drains it and
 * runs the action. The destructor puts back the default dispositions.
 */
#include "quitsignals.h"

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace qdl {

namespace {

int g_pair[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

void OnSignal(int) {
    const int saved = errno;
    const char byte = 1;
    // Only write is used inside the handler. The nonblocking socket drops the byte rather than
    // block when it is full. Errno is restored so the interrupted code sees its own value.
    [[maybe_unused]] const auto n = ::write(g_pair[1], &byte, 1);
    errno = saved;
}

} // namespace

QuitOnSignals::QuitOnSignals(std::function<void()> action) : m_action(std::move(action)) {
    // The pair is made once per process, and any later instance reuses it.
    if (g_pair[0] < 0 &&
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pair) != 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(g_pair[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] {
        char buffer[16];
        // The read drains every pending byte, so several signals that arrive before the wakeup run
        // the action once.
        while (::read(g_pair[0], buffer, sizeof buffer) > 0) {
        }
        if (m_action)
            m_action();
    });
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : kSignals)
        sigaction(s, &sa, nullptr);
}

QuitOnSignals::~QuitOnSignals() {
    if (!m_notifier)
        return;
    // A signal from here on ends the program as it would have without this guard.
    for (int s : kSignals)
        std::signal(s, SIG_DFL);
}

} // namespace qdl
