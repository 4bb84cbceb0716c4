#include "archivewatch.h"

#include "devicewatcher.h"
#include "instrumentopener.h"
#include "loggerlink.h"
#include "savecommand.h"
#include "sysfsscan.h"

#include <QDateTime>

namespace qdl::cli {

namespace {

QString WatchFailureText(DownloadOutcome outcome) {
    switch (outcome) {
    case DownloadOutcome::Logging:
        return QStringLiteral("the logger is recording and refuses to be read");
    case DownloadOutcome::NoData:
        return QStringLiteral("the logger's memory is empty");
    case DownloadOutcome::PortNotOpen:
        return QStringLiteral("the logger's port cannot be opened");
    default:
        return DownloadOutcomeText(outcome);
    }
}

} // namespace

ArchiveWatch::ArchiveWatch(archive::ArchiveStore& store, QString sysfsRoot, Log log)
    : m_store(store), m_root(std::move(sysfsRoot)), m_log(std::move(log)),
      m_watcher(std::make_unique<DeviceWatcher>()) {
    m_catchUp.setInterval(kCatchUpIntervalMs);
    m_catchUp.callOnTimeout(this, [this] { TryCatchUp(); });
}

ArchiveWatch::~ArchiveWatch() {
    m_watcher->Stop();
}

void ArchiveWatch::Start() {
    m_watcher->Start(
        m_root, [this] { Rescan(); }, [this] { Rescan(); });
    TryCatchUp();
    Rescan();
}

void ArchiveWatch::Stop() {
    m_stopped = true;
    m_queue.clear();
    m_catchUp.stop();
    m_watcher->Stop();
    if (m_link)
        m_link->Interrupt();
}

void ArchiveWatch::TryCatchUp() {
    if (m_stopped)
        return;
    // At the start: files written while no watch ran or the database was away.
    const bool wasPending = m_store.CatchUpPending();
    if (const auto added = m_store.CatchUp()) {
        if (*added > 0 || wasPending)
            m_log(QStringLiteral("index caught up: %1 download(s) added").arg(*added));
        m_catchUp.stop();
        return;
    }
    if (!m_catchUp.isActive()) {
        m_log(QStringLiteral("index unavailable, files are still archived: ") +
              m_store.IndexError());
        m_catchUp.start();
    }
}

void ArchiveWatch::Rescan() {
    if (m_stopped)
        return;
    const auto found = ScanInstruments(m_root);
    if (!found)
        return;
    std::map<QString, QString> now;
    for (const InstrumentRecord& r : *found)
        now.emplace(r.InstrumentName(), DevicePathOf(r));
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
        if (before != m_present.end() && before->second == DevicePathOf(r))
            continue;
        m_log(QStringLiteral("plugged %1 %2").arg(name, DevicePathOf(r)));
        m_queue.push_back(r);
    }
    m_present = std::move(now);
    // Not from inside the watcher's callback: the download runs its own event loop.
    QTimer::singleShot(0, this, [this] { RunQueue(); });
}

void ArchiveWatch::RunQueue() {
    while (!m_busy && !m_stopped && !m_queue.empty()) {
        const InstrumentRecord record = m_queue.front();
        m_queue.pop_front();
        m_busy = true;
        DownloadOne(record);
        m_busy = false;
    }
}

void ArchiveWatch::DownloadOne(const InstrumentRecord& record) {
    const QString name = record.InstrumentName();
    LoggerLink link;
    if (!link.Open(record)) {
        m_log(QStringLiteral("failed %1: %2").arg(name, link.OpenError()));
        return;
    }
    m_link = &link;
    CDataloggerDoc doc;
    const auto outcome = link.Download(doc, false);
    m_link = nullptr;
    if (!outcome || m_stopped)
        return; // stopping: the download is abandoned, nothing written
    if (*outcome != DownloadOutcome::Ok) {
        m_log(QStringLiteral("failed %1: %2").arg(name, WatchFailureText(*outcome)));
        return;
    }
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
    if (!result.indexError.isEmpty()) {
        m_log(QStringLiteral("index unavailable, files are still archived: ") + result.indexError);
        if (!m_catchUp.isActive())
            m_catchUp.start();
    }
}

} // namespace qdl::cli
