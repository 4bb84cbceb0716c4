// Every file the programs write replaces its target this way: the new contents go into a
// temporary file beside the final target, are synced, and are renamed over the target only
// when complete, so a good file is never replaced by a partial one and a failure leaves no
// temporary file behind.
// A symbolic link is followed: the file it names is replaced (or made, for a link to a file
// not there yet) and the link stays. The temporary file sits beside that file, so the
// rename stays within one file system, and takes the replaced file's permissions (a new
// file gets those any new file gets there).
#pragma once

#include "datafile.h"
#include "filepath.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>
#include <functional>
#include <sys/types.h>

namespace qdl {

class AtomicFile {
public:
    // Messages name target.shown; the file is reached by target.native.
    explicit AtomicFile(FilePath target);
    // Removes the temporary file unless Commit succeeded.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Refuses a target that is a folder or not a regular file; makes the temporary file.
    FileResult Open();
    QIODevice& Device() { return m_file; }
    // The temporary file's name, for a library that writes only to a name it opens itself.
    const QByteArray& TemporaryPath() const { return m_temporary; }
    // Writes all of bytes; a short write (a disk that fills in the middle of one large
    // write reports no error) fails with the system's reason and discards the file.
    FileResult Write(const QByteArray& bytes);
    // Flushes and syncs what was written, once: the rename needs no second sync.
    FileResult Finish();
    // Finish (unless done already), then renames over the target; on failure the target
    // is untouched.
    FileResult Commit();
    // Removes the temporary file now; the target stays as it was.
    void Discard();

    const QString& Path() const { return m_target.shown; }
    // The failure of this file for reason, in the one text every writer gives.
    FileResult Failure(const QString& reason) const;

private:
    FilePath m_target;
    QByteArray m_final;     // the file replaced: the target with its links followed
    QByteArray m_temporary; // empty once renamed or removed
    mode_t m_mode = 0;
    QFile m_file;
    bool m_finished = false;
};

// Open, write, Commit in one: on failure the target is untouched and nothing is left. A
// failure of write with FileStatus::IoError carries only the reason; the message names
// the file.
FileResult WriteFileAtomically(const FilePath& target,
                               const std::function<FileResult(QIODevice&)>& write);

} // namespace qdl
