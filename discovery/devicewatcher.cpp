/*
 * DeviceWatcher keeps its callbacks, the chosen source and that source's resources in a private
 * Impl. For the real /sys with a running udev daemon, Start listens to udev events. Otherwise it
 * takes a snapshot of <root>/class/tty and rescans it on a timer, and for any other root it also
 * watches that folder. Every source ends in Report, which turns a batch of changes into at most
 * one removal call and one arrival call. Stop resets the notifier before the monitor whose socket
 * it reads.
 */
#include "devicewatcher.h"

#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QSocketNotifier>
#include <QTimer>
#include <cstring>
#include <filesystem>
#include <libudev.h>
#include <unistd.h>

namespace qdl {
namespace {

// Deleters that release the libudev handles through their unref calls when the unique_ptrs reset.
struct UdevUnref {
    void operator()(udev* u) const { udev_unref(u); }
};
struct MonitorUnref {
    void operator()(udev_monitor* m) const { udev_monitor_unref(m); }
};
struct DeviceUnref {
    void operator()(udev_device* d) const { udev_device_unref(d); }
};

// After cleanPath, "/sys/" also counts as the real tree; any other root is handled as a fake tree.
bool IsDefaultRoot(const QString& root) {
    return QDir::cleanPath(root) == QLatin1StringView("/sys");
}

} // namespace

struct DeviceWatcher::Impl {
    QString root;
    Callback arrival;
    Callback removal;
    Source source = Source::Stopped;
    // The tty names found by the last scan. It stays empty under udev, which reports events
    // instead of differences.
    std::set<QString> known;

    std::unique_ptr<udev, UdevUnref> udevContext;
    std::unique_ptr<udev_monitor, MonitorUnref> monitor;
    std::unique_ptr<QSocketNotifier> notifier;
    std::unique_ptr<QFileSystemWatcher> fileWatcher;
    std::unique_ptr<QTimer> rescanTimer;

    QString ClassDir() const { return root + QStringLiteral("/class/tty"); }

    bool StartUdev() {
        // Without a running udev daemon the monitor would be silent forever.
        if (::access("/run/udev/control", F_OK) != 0)
            return false;
        udevContext.reset(udev_new());
        if (!udevContext)
            return false;
        monitor.reset(udev_monitor_new_from_netlink(udevContext.get(), "udev"));
        // Any setup failure drops both handles, so Start falls back to scanning with nothing
        // half-built.
        if (!monitor ||
            udev_monitor_filter_add_match_subsystem_devtype(monitor.get(), "tty", nullptr) < 0 ||
            udev_monitor_enable_receiving(monitor.get()) < 0) {
            monitor.reset();
            udevContext.reset();
            return false;
        }
        const int fd = udev_monitor_get_fd(monitor.get());
        if (fd < 0) {
            monitor.reset();
            udevContext.reset();
            return false;
        }
        notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        // The notifier is the context object, so resetting it also disconnects the lambda that
        // captures this.
        QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
                         [this] { ReadUdevEvents(); });
        return true;
    }

    void ReadUdevEvents() {
        // The monitor's socket is non-blocking: drain everything that is queued.
        bool added = false;
        bool removed = false;
        while (std::unique_ptr<udev_device, DeviceUnref> dev{
            udev_monitor_receive_device(monitor.get())}) {
            const char* action = udev_device_get_action(dev.get());
            // Events without an action are skipped; "change" and other actions set neither flag.
            if (!action)
                continue;
            if (std::strcmp(action, "add") == 0)
                added = true;
            else if (std::strcmp(action, "remove") == 0)
                removed = true;
        }
        // Runs once per drained batch, so several events cause at most one removal call and one
        // arrival call.
        Report(added, removed);
    }

    void StartFileWatch() {
        fileWatcher = std::make_unique<QFileSystemWatcher>();
        QObject::connect(fileWatcher.get(), &QFileSystemWatcher::directoryChanged,
                         fileWatcher.get(), [this] { Rescan(); });
        EnsureWatched();
    }

    // The tree may be created after we start, or replaced; keep the watch on it.
    void EnsureWatched() {
        // addPath is tried only for an existing folder that is not watched yet, so the timer can
        // call this every second without adding duplicate watches.
        if (fileWatcher && !fileWatcher->directories().contains(ClassDir()) &&
            QFileInfo(ClassDir()).isDir())
            fileWatcher->addPath(ClassDir());
    }

    void StartRescanTimer() {
        rescanTimer = std::make_unique<QTimer>();
        // The same interval drives the Rescan source and backs up the file watch.
        rescanTimer->setInterval(kRescanIntervalMs);
        QObject::connect(rescanTimer.get(), &QTimer::timeout, rescanTimer.get(), [this] {
            EnsureWatched();
            Rescan();
        });
        rescanTimer->start();
    }

    void Rescan() {
        auto names = TtyNames(root);
        if (!names)
            return; // an unreadable moment is no evidence of a change
        bool added = false;
        bool removed = false;
        // Example: known {ttyS0, ttyUSB0} and now {ttyS0, ttyUSB1} set both flags, so the removal
        // call runs before the arrival call.
        for (const auto& n : *names)
            added = added || !known.count(n);
        for (const auto& n : known)
            removed = removed || !names->count(n);
        // The new set always replaces the old one, so the next scan compares against the latest
        // picture.
        known = std::move(*names);
        Report(added, removed);
    }

    // Removal first: it ends a running download before any new discovery is scheduled.
    void Report(bool added, bool removed) const {
        if (removed && removal)
            removal();
        if (added && arrival)
            arrival();
    }
};

DeviceWatcher::DeviceWatcher() : m_impl(std::make_unique<Impl>()) {}
DeviceWatcher::~DeviceWatcher() = default;

DeviceWatcher::Source DeviceWatcher::Start(const QString& sysfsRoot, Callback arrival,
                                           Callback removal) {
    // Stopping first means a second Start throws away the old resources and the old snapshot.
    Stop();
    m_impl->root = sysfsRoot;
    m_impl->arrival = std::move(arrival);
    m_impl->removal = std::move(removal);
    // Under udev, no snapshot is taken and no timer runs.
    if (IsDefaultRoot(sysfsRoot) && m_impl->StartUdev()) {
        m_impl->source = Source::Udev;
        return m_impl->source;
    }
    // Take the starting picture now, so only later changes are reported. A tree that is
    // not there yet counts as empty: what appears with it is an arrival.
    m_impl->known = TtyNames(sysfsRoot).value_or(std::set<QString>());
    if (!IsDefaultRoot(sysfsRoot)) {
        m_impl->StartFileWatch();
        m_impl->source = Source::FileWatch;
    } else {
        m_impl->source = Source::Rescan;
    }
    // Also the file watch's backstop: a watch lost with its folder, or not yet possible.
    m_impl->StartRescanTimer();
    return m_impl->source;
}

void DeviceWatcher::Stop() {
    m_impl->notifier.reset();
    m_impl->monitor.reset();
    m_impl->udevContext.reset();
    m_impl->fileWatcher.reset();
    m_impl->rescanTimer.reset();
    m_impl->known.clear();
    m_impl->source = Source::Stopped;
}

DeviceWatcher::Source DeviceWatcher::CurrentSource() const {
    return m_impl->source;
}

std::optional<std::set<QString>> DeviceWatcher::TtyNames(const QString& sysfsRoot) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // QFile::encodeName gives the path in the file-system encoding.
    fs::directory_iterator it(
        fs::path(QFile::encodeName(sysfsRoot + QStringLiteral("/class/tty")).toStdString()), ec);
    if (ec)
        return std::nullopt;
    std::set<QString> names;
    // increment(ec) is used instead of ++, so an error partway through the listing returns nullopt
    // instead of throwing.
    for (; it != fs::directory_iterator(); it.increment(ec))
        names.insert(QFile::decodeName(QByteArray::fromStdString(it->path().filename().string())));
    if (ec)
        return std::nullopt;
    return names;
}

} // namespace qdl
