/*
 * Writes a file under a temporary name that mkostemp makes unique in the target's folder, and
 * hands it to the caller's write function. Then it flushes, syncs, sets the permissions and
 * renames the file over the target. Any failure unlinks the temporary. Every error becomes an
 * IoError that names shownPath, while the system calls use the raw path bytes.
 */
#include "nativeatomicfile.h"

#include "systemtext.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qdl {

FileResult WriteFileAtomically(const QByteArray& nativePath, const QString& shownPath,
                               const std::function<FileResult(QIODevice&)>& write) {
    const auto failure = [&shownPath](const QString& reason) {
        return FileResult::Failure(
            FileStatus::IoError, QStringLiteral("Cannot write \"%1\": %2").arg(shownPath, reason));
    };
    struct stat existing {};
    // A missing target is accepted, but an existing one must be a regular file; a folder or
    // special file is refused before anything is created.
    const bool exists = ::stat(nativePath.constData(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        return failure(S_ISDIR(existing.st_mode) ? QStringLiteral("it is a folder")
                                                 : QStringLiteral("it is not a regular file"));
    const qsizetype slash = nativePath.lastIndexOf('/');
    // A path without a slash is a bare name, so the temporary goes in the current folder. mkostemp
    // replaces the X's in place.
    QByteArray temporary = (slash < 0 ? QByteArray() : nativePath.left(slash + 1)) +
                           QByteArrayLiteral(".qdl-write-XXXXXX");
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return failure(SystemText(errno));
    // The permissions a plain new file would get, or those of the file replaced.
    mode_t mode = existing.st_mode & 07777;
    if (!exists) {
        // umask can only be read by setting it, so it is set to 0 and restored at once. A mask of
        // 022 gives mode 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    FileResult r = FileResult::Success();
    {
        QFile file;
        if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            r = failure(file.errorString());
        } else {
            r = write(file);
            // Only IoError results are rewrapped with the path; any other status keeps the
            // writer's own message.
            if (!r.ok && r.status == FileStatus::IoError)
                r = failure(r.message);
            // errno is cleared so that a value left over from an earlier call is not reported as
            // the flush's cause.
            errno = 0;
            if (r.ok && (!file.flush() || file.error() != QFileDevice::NoError))
                r = failure(errno != 0 ? SystemText(errno) : file.errorString());
            // EINVAL/EROFS: the file system cannot sync; anything else means lost data.
            if (r.ok && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
                r = failure(SystemText(errno));
            // mkostemp creates the file with mode 0600, so the intended mode is set here, before
            // the rename makes the file visible.
            if (r.ok)
                ::fchmod(fd, mode);
        }
    }
    // A rename within one folder replaces the target in a single step, so a reader sees either the
    // old file or the new one.
    if (r.ok && ::rename(temporary.constData(), nativePath.constData()) != 0)
        r = failure(SystemText(errno));
    // By this point QFile has closed the descriptor when its block ended; only the name is left to
    // remove.
    if (!r.ok)
        ::unlink(temporary.constData());
    return r;
}

} // namespace qdl
