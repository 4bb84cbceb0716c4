/*
 * Opens the port with the default line settings at the given baud, passes on any receive callback,
 * and returns an errno for each failure.
 */
#include "comportadapter.h"

#include <cerrno>

namespace qdl {

int ComPortAdapter::Open(const QString& devicePath, std::int32_t baud) {
    if (baud <= 0)
        return EINVAL;
    LineSettings line = kDefaultLine;
    line.baud = static_cast<std::uint32_t>(baud);
    if (m_port.Open(devicePath, line)) {
        if (m_receive)
            m_port.SetReceiveCallback(m_receive);
        return 0;
    }
    const int error = m_port.LastError();
    // A port another program holds is reported as EBUSY; a failure without an errno becomes EIO.
    if (error == EWOULDBLOCK || error == EAGAIN)
        return EBUSY;
    return error != 0 ? error : EIO;
}

} // namespace qdl
