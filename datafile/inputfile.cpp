/*
 * Reads files and pipes through a POSIX descriptor opened by the bytes of a path. Open refuses
 * anything that is neither a regular file nor a pipe. It notes which of the two it has and a
 * regular file's size, then clears O_NONBLOCK so later reads wait for data. Read stops on an end
 * or an error, and keeps stopping on every later call.
 */
#include "inputfile.h"

#include "systemtext.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qdl {
InputFile::~InputFile() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool InputFile::Open(const QByteArray& nativePath) {
    // O_NONBLOCK: opening a named pipe for reading would otherwise wait for a writer.
    m_fd = ::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (m_fd < 0) {
        m_error = SystemText(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) {
        m_error = SystemText(errno);
        return false;
    }
    // EISDIR gives the system's own text for a folder.
    if (S_ISDIR(st.st_mode)) {
        m_error = SystemText(EISDIR);
        return false;
    }
    // A terminal or another device would wait for input or never end.
    if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) {
        m_error = QStringLiteral("it is neither a file nor a pipe");
        return false;
    }
    m_regular = S_ISREG(st.st_mode);
    m_size = m_regular ? static_cast<std::uint64_t>(st.st_size) : 0;
    // Reads wait for a pipe's writer; a pipe without one reads as ended.
    const int flags = ::fcntl(m_fd, F_GETFL);
    // Clearing O_NONBLOCK only after the checks keeps the open from waiting while later reads
    // block normally.
    if (flags < 0 || ::fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        m_error = SystemText(errno);
        return false;
    }
    return true;
}

// Each step asks for at most 1 GiB, and a read interrupted by a signal is retried. Asking for 10
// bytes when 4 remain returns 4 and sets m_atEnd, so the next call returns 0 without reading.
std::size_t InputFile::Read(void* into, std::size_t count) {
    auto* p = static_cast<char*>(into);
    std::size_t done = 0;
    while (done < count && !m_atEnd && m_error.isEmpty()) {
        const std::size_t step = std::min<std::size_t>(count - done, std::size_t{1} << 30);
        const ssize_t got = ::read(m_fd, p + done, step);
        if (got > 0)
            done += static_cast<std::size_t>(got);
        else if (got == 0)
            m_atEnd = true;
        else if (errno != EINTR)
            m_error = SystemText(errno);
    }
    return done;
}

// Missing only when the open fails and the path does not exist. A negative maxBytes counts as 0.
SmallFile ReadSmallFile(const QString& path, qint64 maxBytes) {
    SmallFile result;
    InputFile in;
    if (!in.Open(QFile::encodeName(path))) {
        result.status =
            QFile::exists(path) ? SmallFile::Status::Refused : SmallFile::Status::Missing;
        result.error = in.Error();
        return result;
    }
    if (!in.IsRegular()) {
        result.status = SmallFile::Status::Refused;
        result.error = QStringLiteral("it is not a regular file");
        return result;
    }
    const auto limit = static_cast<std::uint64_t>(std::max<qint64>(maxBytes, 0));
    result.cut = in.Size() > limit;
    result.bytes.resize(static_cast<qsizetype>(std::min(in.Size(), limit)));
    const std::size_t got =
        in.Read(result.bytes.data(), static_cast<std::size_t>(result.bytes.size()));
    // Keeps only what arrived, in case the file shrank after fstat.
    result.bytes.truncate(static_cast<qsizetype>(got));
    // A read error clears the partial bytes rather than returning them.
    if (in.Failed()) {
        result.status = SmallFile::Status::Refused;
        result.error = in.Error();
        result.bytes.clear();
        return result;
    }
    result.status = SmallFile::Status::Read;
    return result;
}

} // namespace qdl
