// The watch: every logger connected at the start and every one plugged in later is
// downloaded once per plug-in and kept in the archive. One line per event goes to the
// log (standard output, for journald). Kept apart from the command so that it can move
// onto a shared controller of the session later.
#pragma once

#include "archivestore.h"
#include "instrumentrecord.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>
#include <map>
#include <memory>

namespace qdl {
class DeviceWatcher;
}

namespace qdl::cli {

class LoggerLink;

class ArchiveWatch : public QObject {
public:
    using Log = std::function<void(const QString& line)>;

    ArchiveWatch(archive::ArchiveStore& store, QString sysfsRoot, Log log);
    ~ArchiveWatch() override;

    // Subscribes to device events, then looks at what is connected now.
    void Start();
    // Ends a running download (nothing of it is written) and stops taking new ones.
    void Stop();
    bool IsStopped() const { return m_stopped; }

    // How often a database that was away is tried again.
    static constexpr int kCatchUpIntervalMs = 30000;

private:
    void Rescan();
    void RunQueue();
    void DownloadOne(const InstrumentRecord& record);
    void TryCatchUp();

    archive::ArchiveStore& m_store;
    QString m_root;
    Log m_log;
    std::unique_ptr<DeviceWatcher> m_watcher;
    // Connected loggers by MODEL_SERIAL, with their device paths.
    std::map<QString, QString> m_present;
    std::deque<InstrumentRecord> m_queue;
    LoggerLink* m_link = nullptr; // the running download's link
    bool m_busy = false;
    bool m_stopped = false;
    QTimer m_catchUp;
};

} // namespace qdl::cli
