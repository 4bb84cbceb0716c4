/*
 * Plugs an emulated logger in on a pseudo-terminal and serves it from one thread. Start opens the
 * master, holds a slave descriptor, points the link and the sysfs entry at it, then runs Serve.
 * Each round of Serve waits, feeds the bytes it reads to the emulator, writes answer pieces once
 * they are due, and handles an unplug request or the program closing the port. Emulator calls go
 * through the Shared mutex. Session state is touched only by the serving thread while it runs.
 * Unplug joins the thread before HangUp tears everything down and hands the emulator back.
 */
#include "ptyrunner.h"

#include "fakesysfsentry.h"
#include "uniquefd.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace qdl::sim {
namespace {

using Clock = std::chrono::steady_clock;
// While an unplug waits for the program to read the last answer, ppoll wakes at least this often
// to check the slave's input queue again.
constexpr auto kDrainRecheck = std::chrono::milliseconds(2);
constexpr auto kDrainPatience = std::chrono::seconds(2);

// Reads errno, so call it straight after the failing call, before anything else can change errno.
QString ErrnoText(const char* what) {
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(what),
                                        QString::fromLocal8Bit(std::strerror(errno)));
}

// A new slave starts in canonical mode with echo; the logger's end of the line is raw.
void MakeRaw(int fd, int lineSpeed) {
    termios t{};
    if (::tcgetattr(fd, &t) != 0)
        return;
    ::cfmakeraw(&t);
    // CLOCAL ignores the modem lines and CREAD enables the receiver; cfmakeraw leaves both to the
    // caller.
    t.c_cflag |= CLOCAL | CREAD;
    // Any speed other than 9600 becomes 115200.
    const speed_t speed = lineSpeed == 9600 ? B9600 : B115200;
    ::cfsetispeed(&t, speed);
    ::cfsetospeed(&t, speed);
    ::tcsetattr(fd, TCSANOW, &t);
}

// Points the link at target by renaming a new link over it, so the path never dangles.
// Only ever replaces a symbolic link: whatever else sits at the path is left alone.
bool PointLink(const QString& link, const QString& target, QString* error) {
    // An empty link path means no link is wanted, which counts as success.
    if (link.isEmpty())
        return true;
    const QFileInfo info(link);
    if (info.exists() && !info.isSymLink()) {
        *error = QStringLiteral("%1 exists and is not a link").arg(link);
        return false;
    }
    // A stale temporary link left by an earlier failed attempt is removed first, because symlink
    // fails when its path exists.
    const QByteArray tmp = QFile::encodeName(link + QStringLiteral(".new"));
    ::unlink(tmp.constData());
    // rename replaces an existing link in one step, so the path stays valid throughout.
    if (::symlink(QFile::encodeName(target).constData(), tmp.constData()) != 0 ||
        ::rename(tmp.constData(), QFile::encodeName(link).constData()) != 0) {
        *error = ErrnoText("cannot create the port link");
        ::unlink(tmp.constData());
        return false;
    }
    return true;
}

} // namespace

// One pseudo-terminal pair. The queue holds answer pieces in the order they are due. done counts
// the bytes of the front piece already written when a write was partial. lineFree is the due time
// of the last queued piece, so the next reply starts no earlier.
struct PtyRunner::Session {
    struct Out {
        Clock::time_point due;
        std::vector<std::uint8_t> bytes;
        std::size_t done = 0;
    };
    UniqueFd master;
    QString slavePath;
    std::deque<Out> queue;
    Clock::time_point lineFree{};
    bool blocked = false; // the last write found the pty full
};

struct PtyRunner::Shared {
    mutable std::mutex mutex;
    std::unique_ptr<LoggerEmulator> emulator; // guarded by mutex
    QString slavePath;                        // guarded by mutex
    // Atomic because IsPlugged and RequestStop read or set these from other threads without the
    // mutex.
    std::atomic<bool> plugged{false};
    std::atomic<bool> stop{false};
    UniqueFd wake; // eventfd: Unplug wakes the thread

    // The serving thread's own state (touched by Start before the thread runs and by
    // Unplug after it has ended).
    std::unique_ptr<Session> current;
    // Earlier sessions that the program may still have open after the link moved to a fresh pty.
    // They are served until they hang up.
    std::vector<std::unique_ptr<Session>> retiring;
    UniqueFd keeper; // the runner's own slave descriptor, see the header
    std::unique_ptr<FakeSysfsEntry> sysfs;
    // When bytes last arrived. Answer times and the silence that ends a partial frame are both
    // measured from it.
    Clock::time_point lastReceived{};
    bool unplugWhenDrained = false;
    int lineSpeed = 115200;
    // Before an unplug the runner lets the program read the last answer: a hang-up
    // discards what the slave has not read yet. It watches the slave's input queue
    // until it is empty, but no longer than kDrainPatience.
    std::optional<Clock::time_point> drainDeadline;
    UniqueFd drainProbe;

    // The first call fixes the deadline. When the runner holds no slave descriptor, it also opens
    // a probe on the slave. FIONREAD on the slave counts the bytes the program has not read yet.
    // Example: with the first call at t and 10 bytes unread, it returns false until the program
    // reads them or t+2s passes. If there is nothing to measure with, or the ioctl fails, it
    // returns true at once.
    bool AnswerDelivered(Clock::time_point now) {
        if (!drainDeadline) {
            drainDeadline = now + kDrainPatience;
            if (current && !keeper.Valid())
                drainProbe = UniqueFd(::open(QFile::encodeName(current->slavePath).constData(),
                                             O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
        }
        const int probe = keeper.Valid() ? keeper.Get() : drainProbe.Get();
        int unread = 0;
        if (probe < 0 || ::ioctl(probe, FIONREAD, &unread) != 0)
            return true;
        return unread == 0 || now >= *drainDeadline;
    }

    // Creates a master and slave pair and, as a side effect, makes the new slave the keeper. That
    // closes any slave descriptor held before. On failure the keeper is unchanged, and the local
    // session closes its master as it is destroyed.
    std::unique_ptr<Session> OpenPty(QString* error) {
        auto s = std::make_unique<Session>();
        s->master = UniqueFd(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
        char name[128] = {};
        if (!s->master.Valid() || ::grantpt(s->master.Get()) != 0 ||
            ::unlockpt(s->master.Get()) != 0 ||
            ::ptsname_r(s->master.Get(), name, sizeof name) != 0) {
            *error = ErrnoText("cannot create a pseudo-terminal");
            return nullptr;
        }
        ::fcntl(s->master.Get(), F_SETFL, ::fcntl(s->master.Get(), F_GETFL) | O_NONBLOCK);
        // Opening the slave before the program does keeps the master from reading EIO and makes
        // the raw settings apply before anyone opens the port.
        UniqueFd slave(::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC));
        if (!slave.Valid()) {
            *error = ErrnoText("cannot open the pseudo-terminal's slave");
            return nullptr;
        }
        MakeRaw(slave.Get(), lineSpeed);
        keeper = std::move(slave);
        s->slavePath = QString::fromLocal8Bit(name);
        return s;
    }
};

PtyRunner::PtyRunner(std::unique_ptr<LoggerEmulator> emulator, PtyRunnerOptions options)
    : m_options(std::move(options)), m_shared(std::make_unique<Shared>()) {
    m_shared->emulator = std::move(emulator);
}

PtyRunner::~PtyRunner() {
    Unplug();
}

// Works only once per runner. After Unplug the emulator is gone and Start refuses. The steps run
// in order: eventfd, pty, link, sysfs entry, then the published slave path, the plugged flag and
// the thread. A failure after the pty exists is undone by HangUp.
bool PtyRunner::Start(QString* error) {
    QString ignored;
    if (!error)
        error = &ignored;
    Shared& sh = *m_shared;
    if (sh.plugged || m_thread.joinable() || !sh.emulator) {
        *error = QStringLiteral("the logger is already plugged or was unplugged");
        return false;
    }
    // Taken before the pty opens, so MakeRaw sets the model's speed on the slave.
    sh.lineSpeed = sh.emulator->Model().lineSpeed;
    sh.wake = UniqueFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    if (!sh.wake.Valid()) {
        *error = ErrnoText("cannot create an eventfd");
        return false;
    }
    sh.current = sh.OpenPty(error);
    if (!sh.current)
        return false;
    if (!PointLink(m_options.linkPath, sh.current->slavePath, error)) {
        HangUp();
        return false;
    }
    if (!m_options.sysfsRoot.isEmpty()) {
        const LoggerConfig& c = sh.emulator->Config();
        // The entry is named after the model code and serial number joined by an underscore.
        sh.sysfs = FakeSysfsEntry::Create(m_options.sysfsRoot, m_options.portNumber,
                                          c.modelCode + u'_' + c.serialNumber, error);
        if (!sh.sysfs) {
            HangUp();
            return false;
        }
    }
    {
        std::lock_guard lock(sh.mutex);
        sh.slavePath = sh.current->slavePath;
    }
    sh.stop = false;
    sh.plugged = true;
    // The thread uses this object; the destructor's Unplug joins it before any member is
    // destroyed.
    m_thread = std::thread([this] { Serve(); });
    return true;
}

bool PtyRunner::IsPlugged() const {
    return m_shared->plugged;
}

QString PtyRunner::SlavePath() const {
    std::lock_guard lock(m_shared->mutex);
    return m_shared->slavePath;
}

// Sets stop, then adds 1 to the eventfd so a ppoll in WaitForWork returns. Serve checks stop right
// after waking. Does nothing when no thread was started.
void PtyRunner::RequestStop() {
    Shared& sh = *m_shared;
    if (!m_thread.joinable())
        return;
    sh.stop = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto n = ::write(sh.wake.Get(), &one, sizeof one);
}

// The join must come before HangUp, because HangUp resets the sessions and descriptors the thread
// uses. A second call finds no emulator and returns null.
std::unique_ptr<LoggerEmulator> PtyRunner::Unplug() {
    if (m_thread.joinable()) {
        RequestStop();
        m_thread.join();
    }
    Shared& sh = *m_shared;
    HangUp();
    std::lock_guard lock(sh.mutex);
    return std::move(sh.emulator);
}

FrameLog PtyRunner::Log() const {
    std::lock_guard lock(m_shared->mutex);
    return m_shared->emulator ? m_shared->emulator->Log() : FrameLog();
}

FrameCounters PtyRunner::Counters() const {
    std::lock_guard lock(m_shared->mutex);
    return m_shared->emulator ? m_shared->emulator->Log().Counters() : FrameCounters();
}

// f runs with the mutex held, which stalls the serving thread's emulator calls. f must not call
// Log, Counters, SlavePath or WithEmulator, because the std::mutex is not recursive.
void PtyRunner::WithEmulator(const std::function<void(LoggerEmulator&)>& f) {
    std::lock_guard lock(m_shared->mutex);
    if (m_shared->emulator)
        f(*m_shared->emulator);
}

// Closing every master descriptor is what the program's port sees as the hang-up of a
// removed bridge. The sysfs entry and the link go first, so whoever reacts to the
// hang-up already finds the logger gone.
void PtyRunner::HangUp() {
    Shared& sh = *m_shared;
    sh.plugged = false;
    sh.sysfs.reset();
    // Removes the link only if it still points at the current slave, so a link pointed elsewhere
    // meanwhile is kept.
    if (!m_options.linkPath.isEmpty() && sh.current) {
        // Only our own link is removed.
        if (QFileInfo(m_options.linkPath).isSymLink() &&
            QFile::symLinkTarget(m_options.linkPath) == sh.current->slavePath)
            ::unlink(QFile::encodeName(m_options.linkPath).constData());
    }
    sh.current.reset();
    sh.retiring.clear();
    sh.keeper.Reset();
    sh.drainProbe.Reset();
}

// The session list is rebuilt every round, because ReopenAfterHangUps can replace the current
// session and change the retiring list. A failed read counts as a hang-up only while the runner
// holds no slave descriptor. A ppoll error breaks out of the loop to the HangUp below. The two
// step functions return false only after hanging up themselves.
void PtyRunner::Serve() {
    Shared& sh = *m_shared;
    for (;;) {
        std::vector<Session*> sessions;
        if (sh.current)
            sessions.push_back(sh.current.get());
        for (auto& s : sh.retiring)
            sessions.push_back(s.get());
        std::vector<short> revents;
        if (!WaitForWork(sessions, revents))
            break;
        if (sh.stop)
            return; // Unplug hangs up after the join

        std::vector<Session*> hungUp;
        for (std::size_t i = 0; i < sessions.size(); ++i) {
            Session* s = sessions[i];
            // A writable master lets WriteDueAnswers try the blocked queue again.
            if (revents[i] & POLLOUT)
                s->blocked = false;
            if ((revents[i] & (POLLIN | POLLHUP | POLLERR)) && !ReadRequests(*s) &&
                !sh.keeper.Valid())
                hungUp.push_back(s);
        }
        WriteDueAnswers(sessions);
        if (!ContinueUnlessDrainedForUnplug(sessions) || !ReopenAfterHangUps(hungUp))
            return;
    }
    HangUp();
}

// fds[0] is the eventfd and fds[i] belongs to sessions[i-1], so revents[i-1] lines up with
// sessions[i-1]. The timeout is the earliest of three times: the due time of an unblocked queue's
// front piece, the end of the inter-frame silence, and the next drain recheck. A blocked queue
// asks for POLLOUT instead of setting a time. With none of these, ppoll waits without limit.
// Example: a deadline 1.5s away gives tv_sec 1 and tv_nsec 500000000.
bool PtyRunner::WaitForWork(const std::vector<Session*>& sessions, std::vector<short>& revents) {
    Shared& sh = *m_shared;
    // Deadlines: the next answer piece due, and the silence that ends a partial frame.
    const auto now = Clock::now();
    std::optional<Clock::time_point> deadline;
    auto consider = [&](Clock::time_point t) {
        if (!deadline || t < *deadline)
            deadline = t;
    };
    std::vector<pollfd> fds;
    fds.push_back({sh.wake.Get(), POLLIN, 0});
    for (Session* s : sessions) {
        short events = POLLIN;
        if (!s->queue.empty()) {
            if (s->blocked)
                events |= POLLOUT;
            else
                consider(s->queue.front().due);
        }
        fds.push_back({s->master.Get(), events, 0});
    }
    {
        std::lock_guard lock(sh.mutex);
        if (sh.emulator && sh.emulator->HasPartialFrame())
            consider(sh.lastReceived + LoggerEmulator::kInterFrameSilence);
    }
    if (sh.drainDeadline)
        consider(std::min(now + kDrainRecheck, *sh.drainDeadline));
    timespec ts{};
    timespec* timeout = nullptr;
    if (deadline) {
        // A deadline already past becomes a zero wait, not a negative one.
        const auto wait = std::max(Clock::duration::zero(), *deadline - now);
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
        ts.tv_sec = static_cast<time_t>(ns / 1000000000);
        ts.tv_nsec = static_cast<long>(ns % 1000000000);
        timeout = &ts;
    }
    // On EINTR every revents is still 0, so that round only writes due answers.
    if (::ppoll(fds.data(), fds.size(), timeout, nullptr) < 0 && errno != EINTR)
        return false;
    // Reading resets the eventfd's counter, so the next ppoll does not wake at once.
    if (fds[0].revents & POLLIN) {
        std::uint64_t v;
        [[maybe_unused]] const auto n = ::read(sh.wake.Get(), &v, sizeof v);
    }
    revents.clear();
    for (std::size_t i = 1; i < fds.size(); ++i)
        revents.push_back(fds[i].revents);
    return true;
}

// Reads until EAGAIN (returns true) or EIO, end of file or another error (returns false). Each
// chunk goes to the emulator under the lock. New frames are copied out so onFrame runs without the
// lock. Reply pieces are due at max(lastReceived, lineFree) plus each piece's offset. Example: a
// request at 100ms while the previous answer ends at 130ms puts a piece with offset 5ms at 135ms.
bool PtyRunner::ReadRequests(Session& session) {
    Shared& sh = *m_shared;
    std::array<std::uint8_t, 4096> buffer;
    for (;;) {
        const ssize_t n = ::read(session.master.Get(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // EIO (or 0): no slave is open any more; EAGAIN: all read.
            return n < 0 && errno == EAGAIN;
        }
        sh.lastReceived = Clock::now();
        // The keeper is the current session's slave, so only bytes on that session clear its flag.
        if (&session == sh.current.get() && sh.keeper.Valid())
            ::ioctl(sh.keeper.Get(), TIOCNXCL); // see the header
        Reply reply;
        std::vector<FrameRecord> fresh;
        {
            std::lock_guard lock(sh.mutex);
            // The frames this Receive added are the tail past the size before the call.
            const std::size_t before = sh.emulator->Log().Frames().size();
            reply = sh.emulator->Receive(std::span(buffer.data(), static_cast<std::size_t>(n)));
            const auto& frames = sh.emulator->Log().Frames();
            fresh.assign(frames.begin() + static_cast<std::ptrdiff_t>(before), frames.end());
        }
        if (m_options.onFrame)
            for (const auto& f : fresh)
                m_options.onFrame(f);
        const auto base = std::max(sh.lastReceived, session.lineFree);
        for (auto& p : reply.pieces) {
            session.queue.push_back({base + p.at, std::move(p.bytes), 0});
            session.lineFree = session.queue.back().due;
        }
        // Only marks the request; ContinueUnlessDrainedForUnplug hangs up once the answers are
        // written and read.
        if (reply.unplug)
            sh.unplugWhenDrained = true;
    }
}

// Writes each session's due pieces in order. A partial write advances done and loops. EAGAIN marks
// the queue blocked until POLLOUT. EINTR retries. Any other error drops the whole queue, which
// ends the loop. Afterwards, if a partial frame has seen the inter-frame silence, the emulator is
// told the line went idle; WaitForWork's deadline makes sure a round runs at that moment.
void PtyRunner::WriteDueAnswers(const std::vector<Session*>& sessions) {
    Shared& sh = *m_shared;
    const auto now = Clock::now();
    for (Session* s : sessions) {
        while (!s->queue.empty() && !s->blocked && s->queue.front().due <= now) {
            auto& out = s->queue.front();
            const ssize_t n =
                ::write(s->master.Get(), out.bytes.data() + out.done, out.bytes.size() - out.done);
            if (n < 0) {
                if (errno == EAGAIN)
                    s->blocked = true;
                else if (errno != EINTR)
                    s->queue.clear(); // nobody is listening
                continue;
            }
            out.done += static_cast<std::size_t>(n);
            if (out.done == out.bytes.size())
                s->queue.pop_front();
        }
    }
    std::lock_guard lock(sh.mutex);
    if (sh.emulator->HasPartialFrame() &&
        now - sh.lastReceived >= LoggerEmulator::kInterFrameSilence)
        sh.emulator->LineIdle();
}

// Keeps serving while no unplug is pending, while any queue still holds pieces, or while the slave
// has unread bytes before the patience runs out. Otherwise it hangs up and returns false.
bool PtyRunner::ContinueUnlessDrainedForUnplug(const std::vector<Session*>& sessions) {
    Shared& sh = *m_shared;
    if (!sh.unplugWhenDrained)
        return true;
    for (Session* s : sessions)
        if (!s->queue.empty())
            return true;
    if (!sh.AnswerDelivered(Clock::now()))
        return true;
    HangUp();
    return false;
}

// The program closed the port: hold the slave again until its next open, or, when the
// slave refuses, put a fresh pseudo-terminal behind the link.
bool PtyRunner::ReopenAfterHangUps(const std::vector<Session*>& hungUp) {
    Shared& sh = *m_shared;
    for (Session* s : hungUp) {
        // A retiring session that hung up is simply dropped, which closes its master.
        if (s != sh.current.get()) {
            std::erase_if(sh.retiring, [s](const auto& r) { return r.get() == s; });
            continue;
        }
        UniqueFd again(
            ::open(QFile::encodeName(s->slavePath).constData(), O_RDWR | O_NOCTTY | O_CLOEXEC));
        // Reopening restores the held descriptor and its raw settings on the same pty, so the link
        // stays as it is.
        if (again.Valid()) {
            MakeRaw(again.Get(), sh.lineSpeed);
            sh.keeper = std::move(again);
            continue;
        }
        QString error;
        // OpenPty also makes the new slave the keeper.
        std::unique_ptr<Session> fresh = sh.OpenPty(&error);
        // Failing here logs to stderr and hangs up, which ends serving.
        if (!fresh || !PointLink(m_options.linkPath, fresh->slavePath, &error)) {
            std::fprintf(stderr, "loggersim: %s\n", qPrintable(error));
            HangUp();
            return false;
        }
        std::unique_ptr<Session> old = std::move(sh.current);
        sh.current = std::move(fresh);
        {
            std::lock_guard lock(sh.mutex);
            sh.slavePath = sh.current->slavePath;
        }
        // The program may have reopened the old slave before the link moved.
        pollfd check{old->master.Get(), POLLIN, 0};
        // Readable without POLLHUP means a slave is still open on the old master, so it keeps
        // being served. Otherwise it is destroyed and its master closes.
        if (::poll(&check, 1, 0) == 1 && !(check.revents & POLLHUP))
            sh.retiring.push_back(std::move(old));
    }
    return true;
}

} // namespace qdl::sim
