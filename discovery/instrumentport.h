// What opening an instrument needs from the buffered port. The real port and the tests'
// fake both sit behind it.
#pragma once

#include <QString>
#include <cstdint>

namespace qdl {

class IInstrumentPort {
public:
    virtual ~IInstrumentPort() = default;
    // Opens devicePath raw at baud, 8 data bits, no parity, one stop bit, no flow control.
    // Returns 0 on success, otherwise the errno that made the open fail.
    virtual int Open(const QString& devicePath, std::int32_t baud) = 0;
    // Closes the port (and its reader) when it is open; harmless otherwise.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
};

} // namespace qdl
