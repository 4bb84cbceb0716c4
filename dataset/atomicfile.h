// A file written beside its target under a temporary name and renamed over the target
// only when complete and synced, so a good file is never replaced by a partial one.
#pragma once

#include "datafile.h"

#include <QSaveFile>
#include <QString>

namespace qdl {

class AtomicFile {
public:
    explicit AtomicFile(const QString& path) : m_file(path) {}
    // Discards the temporary file unless Commit succeeded.
    ~AtomicFile() = default;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    FileResult Open();
    QIODevice& Device() { return m_file; }
    // Writes all of bytes; a short write (a disk that fills in the middle of one large
    // write reports no error) fails with the system's reason and discards the file.
    FileResult Write(const QByteArray& bytes);
    // Flushes and syncs to disk; on failure the temporary file is discarded.
    FileResult Finish();
    // Finish (unless done already), then renames over the target; on failure the target
    // is untouched.
    FileResult Commit();
    void Discard() { m_file.cancelWriting(); }

    QString Path() const { return m_file.fileName(); }

private:
    FileResult Failure(const QString& reason) const;

    QSaveFile m_file;
    bool m_finished = false; // flushed and synced; nothing written since
};

} // namespace qdl
