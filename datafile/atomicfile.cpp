#include "atomicfile.h"

#include "systemtext.h"

#include <cerrno>

namespace qdl {

FileResult AtomicFile::Write(const QByteArray& bytes) {
    errno = 0;
    QIODevice& device = m_file.Device();
    if (device.write(bytes) != bytes.size()) {
        const int code = errno;
        const QString reason = code != 0 ? SystemText(code) : device.errorString();
        m_file.Discard();
        return FileResult::Failure(FileStatus::IoError,
                                   QStringLiteral("Cannot write \"%1\": %2").arg(Path(), reason));
    }
    return FileResult::Success();
}

} // namespace qdl
