// The alarm limits as the graph draws them. Every place in the graph reads a limit
// through this one function.
#pragma once

#include "dataloggerdoc.h"

namespace qdl::graph {

// The channel's low or high alarm limit as stored in the header, a whole number in the
// channel's base unit.
inline double AlarmLimit(const CDataloggerDoc& doc, int channel, bool high) {
    return high ? doc.m_header.alarmHigh(channel) : doc.m_header.alarmLow(channel);
}

} // namespace qdl::graph
