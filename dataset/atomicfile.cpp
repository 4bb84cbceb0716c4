#include "atomicfile.h"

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

FileResult AtomicFile::Commit() {
    // QSaveFile flushes, syncs to disk and renames; any earlier write error makes it fail
    // and remove the temporary file.
    if (!m_file.commit())
        return Failure(m_file.errorString());
    return FileResult::Success();
}

} // namespace qdl
