/*
 * Keeps the archive filled as loggers are plugged in. Rescan compares the controller's instruments
 * with m_present and queues each logger that is new or on a new device path; RunQueue opens and
 * starts one download at a time, with m_downloading marking the running one; DownloadEnded closes
 * the logger, schedules the next queue run and archives the image through the store. An index
 * failure never stops files from being archived: TryCatchUp runs on a timer every
 * kCatchUpIntervalMs until the store catches up. Stop sets m_stopped, which each of these entry
 * points checks first.
 */
#include "archivewatch.h"

#include "dataloggerdoc.h"
#include "documenttarget.h"
#include "downloadoutcomewords.h"
#include "instrumentopener.h"
#include "openhint.h"
#include "savecommand.h"

#include <QDateTime>

namespace qdl::cli {

ArchiveWatch::ArchiveWatch(archive::ArchiveStore& store, DeviceSettings devices, Log log)
    : m_store(store), m_log(std::move(log)), m_controller(std::move(devices)) {
    m_controller.SetPermissionHint(PermissionHint(PermissionContext::OfThisMachine()));
    connect(&m_controller, &InstrumentController::devicesChanged, this, [this] { Rescan(); });
    connect(&m_controller, &InstrumentController::downloadEnded, this,
            [this](const DownloadResult& result) { DownloadEnded(result); });
    // The timer is not started here; TryCatchUp and DownloadEnded start it only once the index has
    // failed.
    m_catchUp.setInterval(kCatchUpIntervalMs);
    m_catchUp.callOnTimeout(this, [this] { TryCatchUp(); });
}

ArchiveWatch::~ArchiveWatch() {
    m_controller.Stop();
}

void ArchiveWatch::Start() {
    m_controller.WatchDevices();
    // The catch-up runs at once, while Rescan's downloads start only from the event loop, so files
    // written earlier are indexed before any new download is archived.
    TryCatchUp();
    Rescan();
}

void ArchiveWatch::Stop() {
    m_stopped = true;
    m_queue.clear();
    m_catchUp.stop();
    // The watcher, the port and the session's timers end here: a running download is
    // abandoned and nothing of it is written.
    m_controller.Stop();
}

void ArchiveWatch::TryCatchUp() {
    if (m_stopped)
        return;
    // At the start: files written while no watch ran or the database was away.
    const bool wasPending = m_store.CatchUpPending();
    // A count means the index was reached, and the retry timer is no longer needed.
    if (const auto added = m_store.CatchUp()) {
        if (*added > 0 || wasPending)
            m_log(QStringLiteral("index caught up: %1 download(s) added").arg(*added));
        m_catchUp.stop();
        return;
    }
    // Logged only when the timer is not already running, so an index that stays away gives one
    // line rather than one every 30 seconds.
    if (!m_catchUp.isActive()) {
        m_log(QStringLiteral("index unavailable, files are still archived: ") +
              m_store.IndexError());
        m_catchUp.start();
    }
}

void ArchiveWatch::Rescan() {
    if (m_stopped)
        return;
    const auto found = m_controller.FindInstruments();
    if (!found)
        return;
    std::map<QString, QString> now;
    for (const InstrumentRecord& r : *found)
        now.emplace(r.InstrumentName(), DevicePathOf(r));
    // A logger counts as removed when its name is gone or its device path changed; its queued
    // downloads are dropped. A logger moved to another port is logged as removed here and then
    // queued again as plugged.
    for (const auto& [name, path] : m_present)
        if (!now.contains(name) || now.at(name) != path) {
            m_log(QStringLiteral("removed %1").arg(name));
            // clang 14 cannot capture a structured binding.
            const QString& gone = name;
            std::erase_if(
                m_queue, [&gone](const InstrumentRecord& r) { return r.InstrumentName() == gone; });
        }
    for (const InstrumentRecord& r : *found) {
        const QString name = r.InstrumentName();
        const auto before = m_present.find(name);
        // Same name on the same path is the same plug-in, which is not downloaded again.
        if (before != m_present.end() && before->second == DevicePathOf(r))
            continue;
        m_log(QStringLiteral("plugged %1 %2").arg(name, DevicePathOf(r)));
        m_queue.push_back(r);
    }
    m_present = std::move(now);
    // Not from inside the watcher's callback.
    QTimer::singleShot(0, this, [this] { RunQueue(); });
}

void ArchiveWatch::RunQueue() {
    // At most one download runs: after a failed open the next record is tried, and a ReadData that
    // does not start clears m_downloading so the loop goes on.
    while (!m_downloading && !m_stopped && !m_queue.empty()) {
        const InstrumentRecord record = m_queue.front();
        m_queue.pop_front();
        const QString name = record.InstrumentName();
        if (m_controller.OpenInstrument(record) != 0) {
            m_log(QStringLiteral("failed %1: %2")
                      .arg(name, WithProgramPrefix(m_controller.OpenError())));
            continue;
        }
        m_downloading = name;
        // The download's end comes as downloadEnded, which runs the queue on.
        if (!m_controller.ReadData())
            m_downloading.reset();
    }
}

void ArchiveWatch::DownloadEnded(const DownloadResult& ended) {
    // An end with no download recorded is ignored.
    if (!m_downloading)
        return;
    // Cleared first, so the RunQueue scheduled below can start the next logger.
    const QString name = *std::exchange(m_downloading, std::nullopt);
    // The logger is free again for other programs until it is plugged in again.
    m_controller.CloseInstrument();
    if (m_stopped)
        return;
    // Not inside the session's report: the next download starts from the event loop.
    QTimer::singleShot(0, this, [this] { RunQueue(); });
    if (ended.outcome != DownloadOutcome::Ok || !ended.image) {
        m_log(QStringLiteral("failed %1: %2").arg(name, DescribeOutcome(ended.outcome).line));
        return;
    }
    CDataloggerDoc doc;
    DocumentTarget target;
    // The image becomes a document, saved under a base name made from its instrument name and the
    // current local time.
    target.Fill(doc, *ended.image);
    const archive::ArchiveResult result =
        m_store.Archive(doc, name, DefaultSaveBaseName(doc.m_instrumentName, CurrentLocalTime()),
                        QDateTime::currentDateTime());
    switch (result.kind) {
    case archive::ArchiveResult::Kind::Archived:
        m_log(QStringLiteral("downloaded %1 %2 (%3 samples)")
                  .arg(name, result.path)
                  .arg(result.samples));
        break;
    case archive::ArchiveResult::Kind::Unchanged:
        m_log(QStringLiteral("unchanged %1 (%2 samples)").arg(name).arg(result.samples));
        break;
    case archive::ArchiveResult::Kind::Failed:
        m_log(QStringLiteral("failed %1: %2").arg(name, result.message));
        return;
    }
    // The files were kept but the index missed them; the retry timer takes over if it is not
    // already running.
    if (!result.indexError.isEmpty()) {
        m_log(QStringLiteral("index unavailable, files are still archived: ") + result.indexError);
        if (!m_catchUp.isActive())
            m_catchUp.start();
    }
}

} // namespace qdl::cli
