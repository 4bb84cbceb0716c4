// The archive on disk and in its index: each download saved once as
// <folder>/<MODEL_SERIAL>/<base>.AsmData and .xls, then added to the index. Files come
// first: when the database cannot be reached the files are still written, and CatchUp()
// later adds every archived data file the index does not know yet.
#pragma once

#include "archiveindex.h"
#include "databaseurl.h"
#include "dataloggerdoc.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

namespace qdl::archive {

struct ArchiveResult {
    enum class Kind { Archived, Unchanged, Failed };
    Kind kind = Kind::Failed;
    QString path;    // Archived: the data file written
    QString message; // Failed: why
    std::uint32_t samples = 0;
    // Archived or Unchanged, but the index could not be written (why); CatchUp adds it.
    QString indexError;
};

// ~/Datalogger Archive: where the watch keeps the archive unless told otherwise.
QString DefaultArchiveFolder();

class ArchiveStore {
public:
    ArchiveStore(QString folder, DatabaseTarget target);

    // Creates the folder when missing and proves it writable; the reason when not.
    std::optional<QString> CheckWritable() const;

    // Saves the dataset of instrument (MODEL_SERIAL) under baseName, unless it equals the
    // instrument's last archived dataset. downloaded is when it was read.
    ArchiveResult Archive(CDataloggerDoc& doc, const QString& instrument, const QString& baseName,
                          const QDateTime& downloaded);

    // Adds archived data files that the index lacks (after the database was away).
    // The number added, or nullopt with IndexError() when the database is still away.
    std::optional<int> CatchUp();
    bool CatchUpPending() const { return m_catchUpPending; }

    // The index, opened on first use (and again after a failure); nullptr with
    // IndexError() when it cannot be opened.
    ArchiveIndex* Index();
    QString IndexError() const { return m_indexError; }
    const QString& Folder() const { return m_folder; }
    const DatabaseTarget& Target() const { return m_target; }
    // The name this PC's downloads carry in a shared index.
    static QString Station();

private:
    std::optional<QString> LastHashOnDisk(const QString& instrument) const;
    void IndexFailed(const QString& why);

    QString m_folder;
    DatabaseTarget m_target;
    std::unique_ptr<ArchiveIndex> m_index;
    QString m_indexError;
    bool m_catchUpPending = false;
};

} // namespace qdl::archive
