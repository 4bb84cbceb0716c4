#include "atomicfile.h"

#include "systemtext.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace qdl {

FileResult AtomicFile::Failure(const QString& reason) const {
    return FileResult::Failure(FileStatus::IoError,
                               QStringLiteral("Cannot write \"%1\": %2").arg(Path(), reason));
}

FileResult AtomicFile::Open() {
    // No fallback to writing the target in place (QSaveFile's default already says so).
    m_file.setDirectWriteFallback(false);
    // Only a regular file is replaced: a rename over a device, a pipe or a folder would
    // put a file in its place, or fail only after all the work.
    struct stat st {};
    if (::stat(QFile::encodeName(Path()).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return Failure(S_ISDIR(st.st_mode) ? QStringLiteral("it is a folder")
                                           : QStringLiteral("it is not a regular file"));
    if (!m_file.open(QIODevice::WriteOnly))
        return Failure(m_file.errorString());
    return FileResult::Success();
}

FileResult AtomicFile::Write(const QByteArray& bytes) {
    errno = 0;
    if (m_file.write(bytes) != bytes.size() || m_file.error() != QFileDevice::NoError) {
        const int code = errno;
        const QString reason = code != 0 ? SystemText(code) : m_file.errorString();
        m_file.cancelWriting();
        return Failure(reason);
    }
    return FileResult::Success();
}

FileResult AtomicFile::Finish() {
    // QSaveFile::commit renames even when the flush of its own buffer fails (a disk that
    // fills on the last write), so that flush, and the sync, are checked here first.
    errno = 0;
    if (!m_file.flush() || m_file.error() != QFileDevice::NoError) {
        // Qt's own text for a failed flush is often "Unknown error"; the system's says why.
        const int code = errno;
        const QString reason = code != 0 ? SystemText(code) : m_file.errorString();
        m_file.cancelWriting();
        return Failure(reason);
    }
    if (::fsync(m_file.handle()) != 0 && errno != EINVAL && errno != EROFS) {
        // EINVAL/EROFS: the file system cannot sync; anything else means lost data.
        const QString reason = SystemText(errno);
        m_file.cancelWriting();
        return Failure(reason);
    }
    m_finished = true;
    return FileResult::Success();
}

FileResult AtomicFile::Commit() {
    if (!m_finished)
        if (FileResult r = Finish(); !r.ok)
            return r;
    if (!m_file.commit())
        return Failure(m_file.errorString());
    return FileResult::Success();
}

} // namespace qdl
