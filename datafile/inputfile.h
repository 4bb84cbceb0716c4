// A file opened for reading by the bytes of its path, from disk or from a pipe. Opening
// never blocks (a named pipe that no program writes to reads as empty instead of waiting
// for a writer); what is neither a regular file nor a pipe is refused.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace qdl {

class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // False with Error() set when the path cannot be opened or names a folder, a device
    // or anything else that is not a file or a pipe.
    bool Open(const QByteArray& nativePath);

    bool IsRegular() const { return m_regular; }
    // The size of a regular file when it was opened; 0 for a pipe.
    std::uint64_t Size() const { return m_size; }

    // Reads count bytes, fewer only at the end of the input or on an error.
    std::size_t Read(void* into, std::size_t count);
    bool AtEnd() const { return m_atEnd; }
    bool Failed() const { return !m_error.isEmpty(); }
    QString Error() const { return m_error; }

private:
    int m_fd = -1;
    bool m_regular = false;
    bool m_atEnd = false;
    std::uint64_t m_size = 0;
    QString m_error;
};

// A small file of the program's own (settings, state) read whole. Only a regular file is
// read, opened without blocking, and no more than maxBytes of it: a pipe, a device or a
// link to one would hang the reader or never end.
struct SmallFile {
    enum class Status { Read, Missing, Refused };
    Status status = Status::Missing;
    QByteArray bytes;
    bool cut = false; // the file is larger than maxBytes; bytes holds its start
    QString error;    // why it was refused
};
SmallFile ReadSmallFile(const QString& path, qint64 maxBytes);

} // namespace qdl
