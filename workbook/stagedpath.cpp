/*
 * Stages a file that is written by its path. Create makes an empty, uniquely named hidden file
 * beside the target and records it; the library writes to TempPath; Commit syncs it and renames it
 * over the target. Discard, which the destructor and Create also run, unlinks whatever temporary
 * file is still recorded. m_temp is empty exactly when no temporary file is held.
 */
#include "stagedpath.h"

#include "systemtext.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qdl {

StagedPath::~StagedPath() {
    Discard();
}

FileResult StagedPath::Failure(const QString& reason) const {
    return FileResult::Failure(FileStatus::IoError,
                               QStringLiteral("Cannot write \"%1\": %2").arg(m_target, reason));
}

FileResult StagedPath::Create() {
    // A repeated Create drops the earlier temporary file first.
    Discard();
    const QFileInfo target(m_target);
    const QByteArray folder = QFile::encodeName(target.absolutePath());
    const QByteArray name = QFile::encodeName(target.fileName());
    struct stat existing {};
    // The target's mode is read once, before any candidate exists.
    const bool replaces = ::stat(QFile::encodeName(m_target).constData(), &existing) == 0;
    // O_EXCL fails on a taken name, so up to 100 random names are tried; any other error stops at
    // once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Hidden, beside the target, so the rename stays within one file system.
        const QByteArray candidate =
            folder + "/." + name + '.' +
            QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        // 0666 less the umask, as any new file; an existing target's mode is kept.
        const int fd = ::open(candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return Failure(SystemText(errno));
        }
        // Only a regular file's permission bits are copied.
        if (replaces && S_ISREG(existing.st_mode))
            ::fchmod(fd, existing.st_mode & 07777);
        ::close(fd);
        // The file is closed here; the library reopens it by its path.
        m_temp = candidate;
        return FileResult::Success();
    }
    return Failure(QStringLiteral("no free temporary name"));
}

FileResult StagedPath::Commit() {
    if (m_temp.isEmpty())
        return Failure(QStringLiteral("nothing written"));
    // The temporary file is reopened only to flush what the library wrote and closed.
    const int fd = ::open(m_temp.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Failure(SystemText(errno));
    // EINVAL/EROFS: the file system cannot sync; anything else means lost data.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        // errno is saved because close may overwrite it.
        const int code = errno;
        ::close(fd);
        return Failure(SystemText(code));
    }
    ::close(fd);
    if (std::rename(m_temp.constData(), QFile::encodeName(m_target).constData()) != 0)
        return Failure(SystemText(errno));
    // Clearing the record after the rename keeps Discard and the destructor away from the renamed
    // file.
    m_temp.clear();
    return FileResult::Success();
}

void StagedPath::Discard() {
    if (!m_temp.isEmpty())
        ::unlink(m_temp.constData());
    // The record is cleared even when unlink fails.
    m_temp.clear();
}

} // namespace qdl
