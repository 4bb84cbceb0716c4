// The buffered port as opening an instrument sees it.
#pragma once

#include "comport.h"
#include "instrumentport.h"

namespace qdl {

class ComPortAdapter : public IInstrumentPort {
public:
    explicit ComPortAdapter(CComPort& port) : m_port(port) {}

    // 8 data bits, no parity, one stop bit, no flow control. A port another process has
    // locked reports EBUSY, as one held through TIOCEXCL does.
    int Open(const QString& devicePath, std::int32_t baud) override;
    void Close() override { m_port.Close(); }
    bool IsOpen() const override { return m_port.IsOpen(); }

private:
    CComPort& m_port;
};

} // namespace qdl
