// A file written under a temporary name beside its target and renamed over it once
// complete and synced, for a target named by the system's bytes: a name that is not
// valid in the locale's encoding keeps its bytes (a QString would turn them into
// replacement characters and name another file).
#pragma once

#include "datafile.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>

namespace qdl {

// Runs write on the temporary file, then flushes, syncs and renames it over nativePath;
// on failure the target is untouched and nothing is left behind. Messages name shownPath.
FileResult WriteFileAtomically(const QByteArray& nativePath, const QString& shownPath,
                               const std::function<FileResult(QIODevice&)>& write);

} // namespace qdl
