// The watch: every logger connected at the start and every one plugged in later is
// downloaded once per plug-in and kept in the archive. One line per event goes to the
// log (standard output, for journald). One instrument controller serves the whole run:
// it tells of devices coming and going, and downloads one logger after the other.
#pragma once

#include "archivestore.h"
#include "devicesettings.h"
#include "instrumentcontroller.h"
#include "instrumentrecord.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>
#include <map>
#include <optional>

namespace qdl::cli {

class ArchiveWatch : public QObject {
public:
    using Log = std::function<void(const QString& line)>;

    ArchiveWatch(archive::ArchiveStore& store, DeviceSettings devices, Log log);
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
    void DownloadEnded(const DownloadResult& ended);
    void TryCatchUp();

    archive::ArchiveStore& m_store;
    Log m_log;
    InstrumentController m_controller;
    // Connected loggers by MODEL_SERIAL, with their device paths.
    std::map<QString, QString> m_present;
    std::deque<InstrumentRecord> m_queue;
    // MODEL_SERIAL of the logger being downloaded; none between downloads.
    std::optional<QString> m_downloading;
    bool m_stopped = false;
    QTimer m_catchUp;
};

} // namespace qdl::cli
