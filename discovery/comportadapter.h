// The logger's port link as opening an instrument sees it.
#pragma once

#include "instrumentport.h"
#include "portlink.h"

#include <cerrno>

namespace qdl {

class ComPortAdapter : public IInstrumentPort {
public:
    // The link hands what the port receives to its receiver on the event-loop thread.
    explicit ComPortAdapter(PortLink& link) : m_link(link) {}

    int Open(const QString& devicePath, std::int32_t baud) override {
        return baud > 0 ? m_link.Open(devicePath, static_cast<std::uint32_t>(baud)) : EINVAL;
    }
    void Close() override { m_link.Close(); }
    bool IsOpen() const override { return m_link.IsOpen(); }

private:
    PortLink& m_link;
};

} // namespace qdl
