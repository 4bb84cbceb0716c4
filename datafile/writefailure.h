// The one text for an output that could not be written: the file as the user named it and
// why, e.g. `Cannot write "run1.csv": No space left on device`.
#pragma once

#include "datafile.h"

#include <QString>

namespace qdl {

QString CannotWriteText(const QString& path, const QString& reason);
// The same text as a failed FileResult (FileStatus::IoError).
FileResult CannotWrite(const QString& path, const QString& reason);

} // namespace qdl
