#include "portlink.h"

#include "serialexception.h"

#include <QByteArray>
#include <cerrno>

namespace qdl {

PortLink::PortLink(QObject* parent) : QObject(parent) {}

PortLink::PortLink(ComPortOptions options, QObject* parent) : QObject(parent), m_port(options) {}

PortLink::~PortLink() {
    // No reader callback runs once the port is closed.
    m_port.Close();
}

int PortLink::Open(const QString& devicePath, std::uint32_t baud) {
    if (baud == 0) {
        Close();
        m_error.clear();
        return EINVAL;
    }
    LineSettings line = kDefaultLine;
    line.baud = baud;
    return Open(devicePath, line);
}

int PortLink::Open(const QString& devicePath, const LineSettings& line) {
    return OpenWith([&] { return m_port.Open(devicePath, line); });
}

int PortLink::Open(int port, const LineSettings& line) {
    return OpenWith([&] { return m_port.Open(port, line); });
}

template <typename OpenDevice> int PortLink::OpenWith(OpenDevice open) {
    // The earlier port's reader is joined first: nothing it read reaches the new one.
    Close();
    m_error.clear();
    // Registered before the open, so the reader's first chunk has somewhere to go.
    const std::uint64_t generation = m_generation;
    m_port.SetReceiveCallback([this, generation](std::span<const std::uint8_t> chunk) {
        QByteArray copy(reinterpret_cast<const char*>(chunk.data()),
                        static_cast<qsizetype>(chunk.size()));
        // Called under the reader's read lock: the count is the one this chunk belongs to.
        const std::uint64_t discards = m_port.DiscardCount();
        QMetaObject::invokeMethod(
            this,
            [this, generation, discards, copy] {
                // A chunk still on its way when the input was discarded is dropped too.
                if (generation == m_generation && discards == m_port.DiscardCount() && m_receiver)
                    m_receiver({reinterpret_cast<const std::uint8_t*>(copy.constData()),
                                static_cast<std::size_t>(copy.size())});
            },
            Qt::QueuedConnection);
    });
    m_port.SetEndedCallback([this, generation](int) {
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (generation == m_generation && m_hangUp)
                    m_hangUp();
            },
            Qt::QueuedConnection);
    });
    try {
        if (open())
            return 0;
    } catch (const CSerialException& e) {
        // The port's set-up after the device opened failed; it is closed again.
        m_error = e.GetErrorMessage();
        return EIO;
    }
    m_error = m_port.LastErrorText();
    const int error = m_port.LastError();
    // flock() refuses with EWOULDBLOCK, TIOCEXCL with EBUSY: both mean held elsewhere.
    if (error == EWOULDBLOCK || error == EAGAIN)
        return EBUSY;
    return error != 0 ? error : EIO;
}

void PortLink::Close() {
    m_port.Close();
    ++m_generation;
}

} // namespace qdl
