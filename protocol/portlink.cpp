#include "portlink.h"

#include <QByteArray>
#include <cerrno>

namespace qdl {

PortLink::PortLink(QObject* parent) : QObject(parent) {}

PortLink::~PortLink() {
    // No reader callback runs once the port is closed.
    m_port.Close();
}

int PortLink::Open(const QString& devicePath, std::uint32_t baud) {
    Close();
    if (baud == 0)
        return EINVAL;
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
    LineSettings line = kDefaultLine;
    line.baud = baud;
    if (!m_port.Open(devicePath, line)) {
        const int error = m_port.LastError();
        // flock() refuses with EWOULDBLOCK, TIOCEXCL with EBUSY: both mean held elsewhere.
        if (error == EWOULDBLOCK || error == EAGAIN)
            return EBUSY;
        return error != 0 ? error : EIO;
    }
    return 0;
}

void PortLink::Close() {
    m_port.Close();
    ++m_generation;
}

} // namespace qdl
