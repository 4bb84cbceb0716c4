// A file written under a temporary name beside its target and renamed over it once
// complete and synced, for a target named by the system's bytes: a name that is not
// valid in the locale's encoding keeps its bytes (a QString would turn them into
// replacement characters and name another file).
#pragma once

#include "datafile.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>
#include <functional>
#include <sys/types.h>

namespace qdl {

class NativeAtomicFile {
public:
    // Messages name shownPath.
    NativeAtomicFile(QByteArray nativePath, QString shownPath);
    // Removes the temporary file unless Commit succeeded.
    ~NativeAtomicFile();
    NativeAtomicFile(const NativeAtomicFile&) = delete;
    NativeAtomicFile& operator=(const NativeAtomicFile&) = delete;

    // Refuses a target that is a folder or not a regular file; makes the temporary file.
    FileResult Open();
    QIODevice& Device() { return m_file; }
    // Flushes and syncs what was written.
    FileResult Finish();
    // Finish (unless done already), then renames over the target; on failure the target
    // is untouched.
    FileResult Commit();

    // Removes the temporary file now; the target stays as it was.
    void Discard();

    const QString& Path() const { return m_shown; }

private:
    FileResult Failure(const QString& reason) const;

    QByteArray m_native;
    QString m_shown;
    QByteArray m_temporary; // empty once renamed or removed
    mode_t m_mode = 0;
    QFile m_file;
    bool m_finished = false;
};

// Open, write, Commit in one: on failure the target is untouched and nothing is left.
FileResult WriteFileAtomically(const QByteArray& nativePath, const QString& shownPath,
                               const std::function<FileResult(QIODevice&)>& write);

} // namespace qdl
