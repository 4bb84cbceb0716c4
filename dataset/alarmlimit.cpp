/*
 * Reads a channel's high or low alarm field from the header and converts it through the model's
 * signed-field rule.
 */
#include "alarmlimit.h"

#include "modelcatalogue.h"

namespace qdl {

int AlarmLimitValue(const CDataloggerDoc& doc, int channel, AlarmEdge edge) {
    // An out-of-range channel gives 0 rather than indexing past the header's fields.
    if (channel < 0 || channel >= kRecordChannels)
        return 0;
    const std::uint16_t field =
        edge == AlarmEdge::High ? doc.m_header.alarmHigh(channel) : doc.m_header.alarmLow(channel);
    return SignedAlarmLimit(doc.Model(), field);
}

} // namespace qdl
