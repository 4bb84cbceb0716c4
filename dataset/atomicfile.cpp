#include "atomicfile.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace qdl {

FileResult AtomicFile::Failure(const QString& reason) const {
    return FileResult::Failure(FileStatus::IoError,
                               QStringLiteral("Cannot write \"%1\": %2").arg(Path(), reason));
}

FileResult AtomicFile::Open() {
    // No fallback to writing the target in place (QSaveFile's default already says so).
    m_file.setDirectWriteFallback(false);
    if (!m_file.open(QIODevice::WriteOnly))
        return Failure(m_file.errorString());
    return FileResult::Success();
}

FileResult AtomicFile::Finish() {
    // QSaveFile::commit renames even when the flush of its own buffer fails (a disk that
    // fills on the last write), so that flush, and the sync, are checked here first.
    errno = 0;
    if (!m_file.flush() || m_file.error() != QFileDevice::NoError) {
        // Qt's own text for a failed flush is often "Unknown error"; the system's says why.
        const int code = errno;
        const QString reason =
            code != 0 ? QString::fromLocal8Bit(std::strerror(code)) : m_file.errorString();
        m_file.cancelWriting();
        return Failure(reason);
    }
    if (::fsync(m_file.handle()) != 0 && errno != EINVAL && errno != EROFS) {
        // EINVAL/EROFS: the file system cannot sync; anything else means lost data.
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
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
