// The port the programs talk to: a CSerialPort configured for the loggers, a reader thread
// that delivers received bytes to a callback, and writes of command frames. The main
// program and the fetch tool differ only in their ComPortOptions.
//
// Threads: Open, Close, Write and the setters belong to the owner's thread. The receive
// and ended callbacks run on the reader thread; they must not wait for the owner's
// thread (Close joins the reader) and must not call Close.
#pragma once

#include "callbackslot.h"
#include "linesettings.h"
#include "readcomthread.h"
#include "serialport.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace qdl {

struct ComPortOptions {
    ErrorPolicy errorPolicy = ErrorPolicy::ReturnResult;
    // A read completes this long after the latest byte when the chunk is not full.
    std::chrono::milliseconds readInterval{100};
    // The chunk size every Open starts with.
    int initialChunkSize = 4;
    // 0: Write sends the bytes given. Otherwise every Write sends exactly this many: the
    // bytes given, cut or padded with zeros.
    std::size_t fixedWriteLength = 0;

    static ComPortOptions Datalogger() { return {}; }
    // Raises CSerialException from purge and queue-size failures, 200 ms read interval,
    // chunks of 100 bytes, 20-byte frames.
    static ComPortOptions Fetchbench() {
        return {ErrorPolicy::Throw, std::chrono::milliseconds(200), 100, 20};
    }
};

class CComPort {
public:
    explicit CComPort(ComPortOptions options = ComPortOptions::Datalogger());
    ~CComPort(); // closes
    CComPort(const CComPort&) = delete;
    CComPort& operator=(const CComPort&) = delete;

    // Opens the port (closing an open one first), purges both directions and starts the
    // reader. Returns false when the device cannot be opened or the reader cannot start;
    // LastError() then tells why (EACCES, ENOENT, EWOULDBLOCK/EBUSY, ...). Under
    // ErrorPolicy::Throw a failing purge raises CSerialException; the port is closed.
    bool Open(int port, std::uint32_t baud, Parity parity, int dataBits, int stopBits,
              int flowControl);
    bool Open(const QString& devicePath, std::uint32_t baud, Parity parity, int dataBits,
              int stopBits, int flowControl);
    bool Open(int port, const LineSettings& line = kDefaultLine);
    bool Open(const QString& devicePath, const LineSettings& line = kDefaultLine);
    // Wakes and joins the reader, then closes the device. No callback runs after it.
    void Close();
    // True from a successful Open until Close, also after the device was unplugged.
    bool IsOpen() const { return m_opened.load(); }

    void SetReceiveCallback(std::function<ReceiveCallback> callback);
    // Told when the reader stopped on its own (unplugged or failed device).
    void SetEndedCallback(std::function<EndedCallback> callback);

    // Bytes asked for by each read, 1 .. 2048; read by the reader when a read starts.
    void SetChunkSize(int size);
    int ChunkSize() const;

    // Drops the bytes received but not yet delivered, also those a read under way holds
    // (an answer must not start with bytes that arrived before its request). Harmless
    // when closed.
    void DiscardInput();
    // Counts the discards of the open port; read inside the receive callback, it is the
    // count its chunk belongs to.
    std::uint64_t DiscardCount() const { return m_reader ? m_reader->DiscardCount() : 0; }

    // Returns the bytes written: 0 when closed or after the device was unplugged.
    std::size_t Write(std::span<const std::uint8_t> data);

    bool IsReaderRunning() const { return m_reader && m_reader->IsRunning(); }
    int LastError() const { return m_lastError.load(); }
    QString LastErrorText() const;
    int PortNumber() const { return m_port.PortNumber(); }
    QString DevicePath() const { return m_port.DevicePath(); }
    const ComPortOptions& Options() const { return m_options; }

private:
    template <typename OpenDevice> bool OpenWith(OpenDevice openDevice);
    bool Failed(int error);

    const ComPortOptions m_options;
    CSerialPort m_port;
    CallbackSlot<ReceiveCallback> m_onReceive;
    CallbackSlot<EndedCallback> m_onEnded;
    // Declared after what it uses, so it is destroyed (joined) first.
    std::unique_ptr<CReadComThread> m_reader;
    std::atomic<bool> m_opened{false};
    std::atomic<int> m_lastError{0};
};

} // namespace qdl
