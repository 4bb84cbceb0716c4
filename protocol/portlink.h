// The open logger's port as every program uses it: the buffered port opened for the
// session, each chunk its reader delivers handed to the event-loop thread (a queued call),
// and a hang-up of the line reported there too. The main window, the command line, the
// fetch tool (with its own port options) and the tests all talk to a logger through it.
#pragma once

#include "comport.h"
#include "sessionhost.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <span>

namespace qdl {

class PortLink : public QObject, public ISessionPort {
public:
    using Receiver = std::function<void(std::span<const std::uint8_t> chunk)>;

    explicit PortLink(QObject* parent = nullptr);
    explicit PortLink(ComPortOptions options, QObject* parent = nullptr);
    ~PortLink() override; // closes
    PortLink(const PortLink&) = delete;
    PortLink& operator=(const PortLink&) = delete;

    // Both run on this object's thread, never on the reader's.
    void SetReceiver(Receiver receiver) { m_receiver = std::move(receiver); }
    void SetHangUp(std::function<void()> hangUp) { m_hangUp = std::move(hangUp); }

    // Opens devicePath raw at baud, 8N1, no flow control (closing an open port first).
    // Returns 0 or the errno of the failure; a port held by another program reads EBUSY
    // whichever lock refused it, so OpenFailureMessage can say what to do.
    int Open(const QString& devicePath, std::uint32_t baud);
    // The same with the whole line given, by device path or by port number (the device
    // the port pattern gives for it). A set-up failure the port options raise is caught:
    // EIO, with its text in ErrorText().
    int Open(const QString& devicePath, const LineSettings& line);
    int Open(int port, const LineSettings& line = kDefaultLine);
    // Why the last Open failed, in the port's words; empty after a successful one.
    QString ErrorText() const { return m_error; }
    // Stops the reader and closes the port; chunks still on their way are dropped.
    void Close();
    QString DevicePath() const { return m_port.DevicePath(); }

    // ISessionPort
    bool IsOpen() const override { return m_port.IsOpen(); }
    std::size_t Write(std::span<const std::uint8_t> bytes) override { return m_port.Write(bytes); }
    void SetChunkSize(int bytes) override { m_port.SetChunkSize(bytes); }
    void DiscardInput() override { m_port.DiscardInput(); }

private:
    template <typename OpenDevice> int OpenWith(OpenDevice open);

    CComPort m_port;
    QString m_error;
    Receiver m_receiver;
    std::function<void()> m_hangUp;
    // Counts opens and closes, so a chunk read before a close never reaches the session
    // after it.
    std::uint64_t m_generation = 0;
};

} // namespace qdl
