/*
 * Replaces a file by writing a temporary in the target's folder and renaming it over the target,
 * so a reader sees the old file or the complete new one. Open resolves a link, checks the target
 * and creates the temporary. Finish flushes, syncs and sets the permissions. Commit renames.
 * Discard, also run by the destructor, closes the file and removes a temporary that was never
 * renamed. WriteFileAtomically runs Open, the caller's write and Commit in that order.
 */
#include "nativeatomicfile.h"

#include "systemtext.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace qdl {

NativeAtomicFile::NativeAtomicFile(QByteArray nativePath, QString shownPath)
    : m_native(std::move(nativePath)), m_shown(std::move(shownPath)) {}

NativeAtomicFile::~NativeAtomicFile() {
    Discard();
}

// After a successful Commit m_temporary is empty, so only an unrenamed temporary is unlinked.
void NativeAtomicFile::Discard() {
    m_file.close();
    if (!m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
    m_temporary.clear();
}

FileResult NativeAtomicFile::Failure(const QString& reason) const {
    return FileResult::Failure(FileStatus::IoError,
                               QStringLiteral("Cannot write \"%1\": %2").arg(m_shown, reason));
}

FileResult NativeAtomicFile::Open() {
    // A link is followed: the file it names is replaced, the link stays.
    struct stat link {};
    if (::lstat(m_native.constData(), &link) == 0 && S_ISLNK(link.st_mode)) {
        if (char* real = ::realpath(m_native.constData(), nullptr)) {
            m_native = real;
            std::free(real);
        }
    }
    struct stat existing {};
    const bool exists = ::stat(m_native.constData(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        return Failure(S_ISDIR(existing.st_mode) ? QStringLiteral("it is a folder")
                                                 : QStringLiteral("it is not a regular file"));
    // The temporary sits in the target's folder so the rename stays within one file system. With
    // no slash, the current folder is used. mkostemp replaces the six X with a unique name.
    const qsizetype slash = m_native.lastIndexOf('/');
    QByteArray temporary = (slash < 0 ? QByteArray() : m_native.left(slash + 1)) +
                           QByteArrayLiteral(".qdl-write-XXXXXX");
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return Failure(SystemText(errno));
    m_temporary = temporary;
    // The permissions a plain new file would get, or those of the file replaced.
    m_mode = existing.st_mode & 07777;
    if (!exists) {
        // umask can only be read by setting it, so it is set and restored at once. A mask of 022
        // gives 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        m_mode = 0666 & ~mask;
    }
    if (!m_file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Failure(m_file.errorString());
    }
    return FileResult::Success();
}

FileResult NativeAtomicFile::Finish() {
    // m_finished makes repeat calls return at once without flushing or syncing again.
    if (m_finished)
        return FileResult::Success();
    errno = 0;
    // errno is cleared first so a failure can be told from a stale value.
    if (!m_file.flush() || m_file.error() != QFileDevice::NoError)
        return Failure(errno != 0 ? SystemText(errno) : m_file.errorString());
    // EINVAL/EROFS: the file system cannot sync; anything else means lost data.
    if (::fsync(m_file.handle()) != 0 && errno != EINVAL && errno != EROFS)
        return Failure(SystemText(errno));
    ::fchmod(m_file.handle(), m_mode);
    m_finished = true;
    return FileResult::Success();
}

FileResult NativeAtomicFile::Commit() {
    if (m_temporary.isEmpty())
        return Failure(QStringLiteral("nothing was written"));
    if (FileResult r = Finish(); !r.ok)
        return r;
    m_file.close();
    // On failure the temporary remains and the destructor removes it, leaving the target as it
    // was.
    if (::rename(m_temporary.constData(), m_native.constData()) != 0)
        return Failure(SystemText(errno));
    // Cleared so the destructor's Discard unlinks nothing after the rename.
    m_temporary.clear();
    return FileResult::Success();
}

FileResult WriteFileAtomically(const QByteArray& nativePath, const QString& shownPath,
                               const std::function<FileResult(QIODevice&)>& write) {
    NativeAtomicFile file(nativePath, shownPath);
    if (FileResult r = file.Open(); !r.ok)
        return r;
    if (FileResult r = write(file.Device()); !r.ok) {
        // Only I/O messages get the path. An Inconsistent message is already a full sentence.
        // Returning here leaves the temporary to the destructor and the target untouched.
        if (r.status == FileStatus::IoError)
            r.message = QStringLiteral("Cannot write \"%1\": %2").arg(shownPath, r.message);
        return r;
    }
    return file.Commit();
}

} // namespace qdl
