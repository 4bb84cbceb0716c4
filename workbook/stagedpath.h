// A file that a library writes by its path (it opens, writes and closes the file itself),
// staged as AtomicFile stages a device: under a temporary name beside the target, synced,
// and renamed over the target only on success, so a good file is never replaced by a
// partial one and a failure leaves no temporary file behind.
#pragma once

#include "datafile.h"

#include <QByteArray>
#include <QString>

namespace qdl {

class StagedPath {
public:
    explicit StagedPath(QString target) : m_target(std::move(target)) {}
    // Removes the temporary file unless Commit succeeded.
    ~StagedPath();
    StagedPath(const StagedPath&) = delete;
    StagedPath& operator=(const StagedPath&) = delete;

    // Creates the empty temporary file in the target's folder, with the permissions a new
    // file gets there (or the existing target's).
    FileResult Create();
    // Where the library writes (the system's bytes).
    const QByteArray& TempPath() const { return m_temp; }
    // Syncs what the library wrote and renames it over the target.
    FileResult Commit();
    void Discard();

private:
    FileResult Failure(const QString& reason) const;

    QString m_target;
    QByteArray m_temp;
};

} // namespace qdl
