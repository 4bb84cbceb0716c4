/*
 * Builds the one failure text for an output that could not be written, and wraps it as an IoError
 * result.
 */
#include "writefailure.h"

namespace qdl {

QString CannotWriteText(const QString& path, const QString& reason) {
    return QStringLiteral("Cannot write \"%1\": %2").arg(path, reason);
}

FileResult CannotWrite(const QString& path, const QString& reason) {
    return FileResult::Failure(FileStatus::IoError, CannotWriteText(path, reason));
}

} // namespace qdl
