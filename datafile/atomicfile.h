// A file written beside its target under a temporary name and renamed over the target
// only when complete and synced, so a good file is never replaced by a partial one.
#pragma once

#include "datafile.h"
#include "nativeatomicfile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace qdl {

class AtomicFile {
public:
    explicit AtomicFile(const QString& path) : m_file(QFile::encodeName(path), path) {}
    // Discards the temporary file unless Commit succeeded.
    ~AtomicFile() = default;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    FileResult Open() { return m_file.Open(); }
    QIODevice& Device() { return m_file.Device(); }
    // Writes all of bytes; a short write (a disk that fills in the middle of one large
    // write reports no error) fails with the system's reason and discards the file.
    FileResult Write(const QByteArray& bytes);
    // Flushes and syncs to disk, once: the rename needs no second sync.
    FileResult Finish() { return m_file.Finish(); }
    // Finish (unless done already), then renames over the target; on failure the target
    // is untouched.
    FileResult Commit() { return m_file.Commit(); }
    void Discard() { m_file.Discard(); }

    QString Path() const { return m_file.Path(); }

private:
    NativeAtomicFile m_file;
};

} // namespace qdl
