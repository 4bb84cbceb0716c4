// One serial device opened for exclusive raw access. Both programs use this class: the
// main program tests bool results, the fetch tool has every failure raised as a
// CSerialException (ErrorPolicy::Throw).
//
// Threads: Open, Close, SetLine, Purge and Write belong to the owner's thread; Read may
// run on one other thread (the reader) while the port is open. Close only after that
// thread has stopped reading.
#pragma once

#include "linesettings.h"
#include "uniquefd.h"

#include <QString>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

namespace qdl {

enum class ErrorPolicy {
    ReturnResult, // failures give false / 0 and are kept for LastError()
    Throw,        // failures raise CSerialException (and are kept for LastError())
};

enum class PurgeWhat { Receive, Transmit, Both };

enum class ReadStatus {
    Data,  // count bytes were read
    Empty, // nothing waiting, or a hang-up that poll() reports as POLLHUP
    Ended, // the device is gone or failed; error holds the reason
};

struct ReadResult {
    ReadStatus status = ReadStatus::Empty;
    std::size_t count = 0;
    int error = 0;
};

class CSerialPort {
public:
    explicit CSerialPort(ErrorPolicy policy = ErrorPolicy::ReturnResult);
    ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // Opens the device of port number n (see DevicePathForPort) or the given path with
    // the given line. Closes a port that is still open first. On failure nothing stays
    // open and LastError() tells why: ENOENT no such device, EACCES no permission,
    // EWOULDBLOCK or EBUSY in use elsewhere, ENOTTY not a serial device, EINVAL or
    // ENOTSUP a line the device does not take.
    bool Open(int port, const LineSettings& line = kDefaultLine);
    bool Open(const QString& devicePath, const LineSettings& line = kDefaultLine);
    void Close();
    bool IsOpen() const { return m_fd.Valid(); }

    // Sets the line and reads it back; fails (EINVAL) unless every setting took effect.
    bool SetLine(const LineSettings& line);
    // Discards bytes received but not read, or written but not sent.
    bool Purge(PurgeWhat what);
    // The tty layer sizes its own queues; kept so callers state what they expect. Fails
    // only when the port is closed.
    bool SetQueueSizes(int input, int output);

    // Takes what is waiting, never blocks. A device gone (EIO, ENODEV, ENXIO) is Ended
    // under both policies; other failures are raised under ErrorPolicy::Throw.
    ReadResult Read(std::span<std::uint8_t> buffer);
    // Writes all bytes, waiting for room in the output queue for as long as the bytes
    // take to send plus a margin. Returns the number written; fewer after a failure.
    std::size_t Write(std::span<const std::uint8_t> data);

    int LastError() const { return m_lastError.load(); }
    QString LastErrorText() const;
    int PortNumber() const { return m_portNumber; }
    QString DevicePath() const { return m_devicePath; }
    // The descriptor, for poll(); -1 when closed.
    int NativeHandle() const { return m_fd.Get(); }
    ErrorPolicy Policy() const { return m_policy; }

private:
    bool OpenPath(const QString& devicePath, const LineSettings& line);
    bool ApplyLine(int fd, const LineSettings& line);
    // Records the error and raises it under the throwing policy; returns false.
    bool Fail(int error);

    ErrorPolicy m_policy;
    UniqueFd m_fd;
    int m_portNumber = -1;
    QString m_devicePath;
    std::uint32_t m_baud = kDefaultLine.baud;
    std::atomic<int> m_lastError{0};
};

} // namespace qdl
