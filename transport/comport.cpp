/*
 * Connects the loggers' serial port. Every Open overload goes through OpenWith, which closes any
 * earlier session, opens the device, purges both directions, sets queue sizes, and only then
 * starts the reader thread. A scope guard closes the device on any early return or exception.
 * Writes go straight to CSerialPort, optionally framed to a fixed length, and every failure leaves
 * its code in m_lastError.
 */
#include "comport.h"

#include "serialexception.h"

#include <algorithm>
#include <cerrno>
#include <vector>

namespace qdl {

namespace {

// Queue sizes the loggers' answers need; the tty layer sizes its own, so this only states
// the expectation.
constexpr int kQueueSize = 4096;

// Closes the serial port when an open sequence leaves early, also by an exception.
class CloseUnlessKept {
public:
    // Keep is called only once the reader has started; every other way out of OpenWith closes the
    // device again.
    explicit CloseUnlessKept(CSerialPort& port) : m_port(port) {}
    ~CloseUnlessKept() {
        if (!m_kept) {
            m_port.Close();
        }
    }
    CloseUnlessKept(const CloseUnlessKept&) = delete;
    CloseUnlessKept& operator=(const CloseUnlessKept&) = delete;
    void Keep() { m_kept = true; }

private:
    CSerialPort& m_port;
    bool m_kept = false;
};

} // namespace

CComPort::CComPort(ComPortOptions options) : m_options(options), m_port(options.errorPolicy) {}

CComPort::~CComPort() {
    Close();
}

bool CComPort::Open(int port, std::uint32_t baud, Parity parity, int dataBits, int stopBits,
                    int flowControl) {
    return Open(port, LineSettings{baud, parity, dataBits, stopBits, flowControl});
}

bool CComPort::Open(const QString& devicePath, std::uint32_t baud, Parity parity, int dataBits,
                    int stopBits, int flowControl) {
    return Open(devicePath, LineSettings{baud, parity, dataBits, stopBits, flowControl});
}

bool CComPort::Open(int port, const LineSettings& line) {
    return OpenWith([&] { return m_port.Open(port, line); });
}

bool CComPort::Open(const QString& devicePath, const LineSettings& line) {
    return OpenWith([&] { return m_port.Open(devicePath, line); });
}

// Errors while opening the device are always turned into false, even under the throwing policy.
template <typename OpenDevice> bool CComPort::OpenWith(OpenDevice openDevice) {
    Close();
    m_lastError = 0;
    try {
        if (!openDevice()) {
            return Failed(m_port.LastError());
        }
    } catch (const CSerialException& e) {
        return Failed(e.GetError());
    }
    // The guard is created only after the device opened, so a failed open never closes a port it
    // does not hold.
    CloseUnlessKept guard(m_port);
    // Bytes left from an earlier session would be taken for the start of an answer.
    // Under the throwing policy these raise to the caller, as the fetch tool expects.
    try {
        if (!m_port.Purge(PurgeWhat::Both) || !m_port.SetQueueSizes(kQueueSize, kQueueSize)) {
            return Failed(m_port.LastError());
        }
    } catch (const CSerialException& e) {
        // The error is recorded before rethrowing, and the guard closes the device while the stack
        // unwinds.
        m_lastError = e.GetError();
        throw;
    }
    auto reader = std::make_unique<CReadComThread>(
        m_port, m_options.readInterval, m_options.initialChunkSize, m_onReceive, m_onEnded);
    // A reader that fails to start is destroyed on return, and the guard then closes the port;
    // m_reader and m_opened are set only on success.
    if (const int error = reader->Start(); error != 0) {
        return Failed(error);
    }
    m_reader = std::move(reader);
    guard.Keep();
    m_opened = true;
    return true;
}

// The reader is stopped and destroyed before the device closes, so no read is left running on a
// closed device.
void CComPort::Close() {
    if (m_reader) {
        m_reader->Stop();
        m_reader.reset();
    }
    m_port.Close();
    m_opened = false;
}

void CComPort::SetReceiveCallback(std::function<ReceiveCallback> callback) {
    m_onReceive.Set(std::move(callback));
}

void CComPort::SetEndedCallback(std::function<EndedCallback> callback) {
    m_onEnded.Set(std::move(callback));
}

// Ignored while closed; each Open starts from initialChunkSize instead.
void CComPort::SetChunkSize(int size) {
    if (m_reader) {
        m_reader->SetChunkSize(size);
    }
}

int CComPort::ChunkSize() const {
    return m_reader ? m_reader->ChunkSize() : 0;
}

// With a reader running, the reader drops its buffered bytes itself; otherwise only the driver's
// receive queue is purged.
void CComPort::DiscardInput() {
    if (!m_opened)
        return;
    if (m_reader)
        m_reader->DiscardInput();
    else
        m_port.Purge(PurgeWhat::Receive);
}

// With fixedWriteLength 20, a 5-byte command goes out as those 5 bytes followed by 15 zeros, and a
// 25-byte command is cut to its first 20. The count returned refers to the frame, not the caller's
// span.
std::size_t CComPort::Write(std::span<const std::uint8_t> data) {
    if (!m_opened) {
        return 0;
    }
    std::vector<std::uint8_t> frame;
    if (m_options.fixedWriteLength != 0) {
        // Never read past the caller's bytes: a short frame is padded with zeros.
        frame.assign(m_options.fixedWriteLength, 0);
        std::copy_n(data.begin(), std::min(data.size(), frame.size()), frame.begin());
        data = frame;
    }
    std::size_t written = 0;
    try {
        written = m_port.Write(data);
    } catch (const CSerialException& e) {
        m_lastError = e.GetError();
        return 0;
    }
    // A short write keeps the count it got but records the port's error.
    if (written < data.size()) {
        m_lastError = m_port.LastError();
    }
    return written;
}

QString CComPort::LastErrorText() const {
    return SystemErrorText(LastError());
}

// Stores the error code and returns false, so each failing path can simply end with return
// Failed(...).
bool CComPort::Failed(int error) {
    m_lastError = error;
    return false;
}

} // namespace qdl
