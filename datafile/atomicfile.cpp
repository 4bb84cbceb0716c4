#include "atomicfile.h"

#include "systemtext.h"
#include "writefailure.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace qdl {

namespace {

// The path with its last component's symbolic links followed, or the errno why not. A
// link to a file not there yet gives that file's path; the folders on the way stay as
// named (renaming within a folder reached through a link is still one folder).
std::pair<QByteArray, int> FollowLinks(QByteArray path) {
    // As many links as the system itself follows before it reports a loop.
    constexpr int kMaxLinks = 40;
    for (int followed = 0; followed <= kMaxLinks; ++followed) {
        struct stat entry {};
        if (::lstat(path.constData(), &entry) != 0 || !S_ISLNK(entry.st_mode))
            return {path, 0};
        QByteArray target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.constData(), target.data(), target.size());
        if (n < 0)
            return {path, errno};
        if (n >= target.size())
            return {path, ENAMETOOLONG};
        target.truncate(n);
        if (target.startsWith('/')) {
            path = target;
        } else {
            // A relative link names its file from the link's own folder.
            const qsizetype slash = path.lastIndexOf('/');
            path = (slash < 0 ? QByteArray() : path.left(slash + 1)) + target;
        }
    }
    return {path, ELOOP};
}

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

AtomicFile::AtomicFile(FilePath target) : m_target(std::move(target)) {}

AtomicFile::~AtomicFile() {
    Discard();
}

void AtomicFile::Discard() {
    m_file.close();
    if (!m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
    m_temporary.clear();
}

FileResult AtomicFile::Failure(const QString& reason) const {
    return CannotWrite(m_target.shown, reason);
}

FileResult AtomicFile::Open() {
    Discard();
    m_finished = false;
    auto [resolved, linkError] = FollowLinks(m_target.native);
    if (linkError != 0)
        return Failure(SystemText(linkError));
    m_final = std::move(resolved);
    struct stat existing {};
    const bool exists = ::stat(m_final.constData(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        return Failure(S_ISDIR(existing.st_mode) ? QStringLiteral("it is a folder")
                                                 : QStringLiteral("it is not a regular file"));
    const qsizetype slash = m_final.lastIndexOf('/');
    QByteArray temporary = (slash < 0 ? QByteArray() : m_final.left(slash + 1)) +
                           QByteArrayLiteral(".qdl-write-XXXXXX");
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return Failure(SystemText(errno));
    m_temporary = temporary;
    m_mode = exists ? existing.st_mode & 07777 : NewFileMode();
    if (!m_file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        const QString reason = m_file.errorString();
        Discard();
        return Failure(reason);
    }
    return FileResult::Success();
}

FileResult AtomicFile::Write(const QByteArray& bytes) {
    errno = 0;
    if (m_file.write(bytes) != bytes.size()) {
        const int code = errno;
        const QString reason = code != 0 ? SystemText(code) : m_file.errorString();
        Discard();
        return Failure(reason);
    }
    return FileResult::Success();
}

FileResult AtomicFile::Finish() {
    if (m_finished)
        return FileResult::Success();
    if (m_temporary.isEmpty())
        return Failure(QStringLiteral("nothing was written"));
    errno = 0;
    if (!m_file.flush() || m_file.error() != QFileDevice::NoError)
        return Failure(errno != 0 ? SystemText(errno) : m_file.errorString());
    // EINVAL/EROFS: the file system cannot sync; anything else means lost data. The sync
    // also covers what a library wrote to the temporary file by its name.
    if (::fsync(m_file.handle()) != 0 && errno != EINVAL && errno != EROFS)
        return Failure(SystemText(errno));
    ::fchmod(m_file.handle(), m_mode);
    m_finished = true;
    return FileResult::Success();
}

FileResult AtomicFile::Commit() {
    if (FileResult r = Finish(); !r.ok) {
        Discard();
        return r;
    }
    m_file.close();
    if (::rename(m_temporary.constData(), m_final.constData()) != 0) {
        const int code = errno;
        Discard();
        return Failure(SystemText(code));
    }
    m_temporary.clear();
    return FileResult::Success();
}

FileResult WriteFileAtomically(const FilePath& target,
                               const std::function<FileResult(QIODevice&)>& write) {
    AtomicFile file(target);
    if (FileResult r = file.Open(); !r.ok)
        return r;
    if (FileResult r = write(file.Device()); !r.ok) {
        file.Discard();
        if (r.status == FileStatus::IoError)
            r.message = CannotWriteText(target.shown, r.message);
        return r;
    }
    return file.Commit();
}

} // namespace qdl
