#include "archivestore.h"

#include "archiverows.h"
#include "datafile.h"
#include "savecommand.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

namespace qdl::archive {

QString DefaultArchiveFolder() {
    return QDir::home().filePath(QStringLiteral("Datalogger Archive"));
}

ArchiveStore::ArchiveStore(QString folder, DatabaseTarget target)
    : m_folder(std::move(folder)), m_target(std::move(target)) {}

QString ArchiveStore::Station() {
    return QSysInfo::machineHostName();
}

std::optional<QString> ArchiveStore::CheckWritable() const {
    if (!QDir().mkpath(m_folder))
        return QStringLiteral("cannot create the archive folder %1").arg(m_folder);
    const QFileInfo info(m_folder);
    if (!info.isDir())
        return QStringLiteral("%1 is not a folder").arg(m_folder);
    // A probe file proves it, whatever the permissions say (read-only mounts, ACLs).
    QFile probe(QDir(m_folder).filePath(QStringLiteral(".qdl-write-probe")));
    const bool ok = probe.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    const QString why = probe.errorString();
    probe.remove();
    if (!ok)
        return QStringLiteral("cannot write into the archive folder %1: %2").arg(m_folder, why);
    return std::nullopt;
}

ArchiveIndex* ArchiveStore::Index() {
    if (!m_index)
        m_index = std::make_unique<ArchiveIndex>(m_target);
    if (m_index->IsOpen())
        return m_index.get();
    if (!m_index->Open()) {
        m_indexError = m_index->Error();
        m_index.reset(); // a fresh connection next time
        return nullptr;
    }
    return m_index.get();
}

void ArchiveStore::IndexFailed(const QString& why) {
    m_indexError = why;
    m_catchUpPending = true;
    // A lost server connection is not reused: the next use connects anew.
    m_index.reset();
}

std::optional<QString> ArchiveStore::LastHashOnDisk(const QString& instrument) const {
    const QDir dir(QDir(m_folder).filePath(instrument));
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.AsmData")}, QDir::Files, QDir::Time);
    if (files.isEmpty())
        return QString();
    CDataloggerDoc last;
    if (!LoadDataFile(files.first().filePath(), last).ok)
        return QString();
    return ContentHash(last);
}

ArchiveResult ArchiveStore::Archive(CDataloggerDoc& doc, const QString& instrument,
                                    const QString& baseName, const QDateTime& downloaded) {
    ArchiveResult result;
    result.samples = doc.SampleCount();
    const QString hash = ContentHash(doc);
    // The index knows the last download; without it, the newest file on disk does.
    std::optional<QString> last;
    if (ArchiveIndex* index = Index()) {
        last = index->LastHash(instrument);
        if (!last)
            IndexFailed(index->Error());
    }
    if (!last || m_catchUpPending)
        last = LastHashOnDisk(instrument);
    if (last && *last == hash) {
        result.kind = ArchiveResult::Kind::Unchanged;
        return result;
    }
    const QString safeInstrument = SafeFileNamePart(instrument);
    const QDir root(m_folder);
    if (!root.mkpath(safeInstrument)) {
        result.message =
            QStringLiteral("cannot create the folder %1").arg(root.filePath(safeInstrument));
        return result;
    }
    // Two downloads within one second keep both files.
    QString base = SafeFileNamePart(baseName);
    const QString dataSuffix = QString::fromUtf16(kDataFileSuffix);
    for (int n = 2; QFileInfo::exists(root.filePath(safeInstrument + u'/' + base + dataSuffix));
         ++n)
        base = SafeFileNamePart(baseName) + QStringLiteral(" (%1)").arg(n);
    const QString relative = safeInstrument + u'/' + base;
    const QString absolute = root.filePath(relative);
    const FileResult saved = SaveDataset(doc, absolute);
    if (!saved.ok) {
        // A data file already renamed into place without its text export goes too: the
        // archive holds whole downloads only.
        QFile::remove(absolute + dataSuffix);
        QFile::remove(absolute + QString::fromUtf16(kTextExportSuffix));
        result.message = saved.message;
        return result;
    }
    result.kind = ArchiveResult::Kind::Archived;
    result.path = absolute + dataSuffix;
    NewDownload entry{instrument, downloaded.toSecsSinceEpoch(), relative + dataSuffix, Station(),
                      hash};
    ArchiveIndex* index = m_catchUpPending ? nullptr : Index();
    if (!index) {
        m_catchUpPending = true;
        result.indexError = m_indexError;
    } else if (!index->Add(entry, doc)) {
        result.indexError = index->Error();
        IndexFailed(index->Error());
    }
    return result;
}

std::optional<int> ArchiveStore::CatchUp() {
    ArchiveIndex* index = Index();
    if (!index)
        return std::nullopt;
    // Oldest first, so each instrument's last download in the index is its newest file.
    std::vector<QFileInfo> files;
    QDirIterator it(m_folder, {QStringLiteral("*.AsmData")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.push_back(it.nextFileInfo());
    std::sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.lastModified() < b.lastModified();
    });
    const QDir root(m_folder);
    int added = 0;
    for (const QFileInfo& file : files) {
        const QString relative = root.relativeFilePath(file.filePath());
        const std::optional<bool> known = index->HasFile(Station(), relative);
        if (!known) {
            IndexFailed(index->Error());
            return std::nullopt;
        }
        if (*known)
            continue;
        CDataloggerDoc doc;
        if (!LoadDataFile(file.filePath(), doc).ok)
            continue; // not ours to judge: left as it is
        const QString instrument = file.dir().dirName();
        if (!index->Add({instrument, file.lastModified().toSecsSinceEpoch(), relative, Station(),
                         ContentHash(doc)},
                        doc)) {
            IndexFailed(index->Error());
            return std::nullopt;
        }
        ++added;
    }
    m_catchUpPending = false;
    return added;
}

} // namespace qdl::archive
