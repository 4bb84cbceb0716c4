// The buffered port as opening an instrument sees it.
#pragma once

#include "comport.h"
#include "instrumentport.h"

#include <functional>

namespace qdl {

class ComPortAdapter : public IInstrumentPort {
public:
    // receive is registered as the port's receive path after every successful open. It
    // runs on the reader thread: it hands the chunk to the event loop (a queued call),
    // where the session's OnReceive runs.
    explicit ComPortAdapter(CComPort& port, std::function<ReceiveCallback> receive = {})
        : m_port(port), m_receive(std::move(receive)) {}

    // 8 data bits, no parity, one stop bit, no flow control. A port another process has
    // locked reports EBUSY, as one held through TIOCEXCL does.
    int Open(const QString& devicePath, std::int32_t baud) override;
    void Close() override { m_port.Close(); }
    bool IsOpen() const override { return m_port.IsOpen(); }

private:
    CComPort& m_port;
    std::function<ReceiveCallback> m_receive;
};

} // namespace qdl
