// The alarm limits as the graph draws them. Every place in the graph reads a limit
// through this one function.
#pragma once

#include "alarmlimit.h"
#include "dataloggerdoc.h"

namespace qdl::graph {

// The channel's low or high alarm limit as configured (the stored field read as two's
// complement of the model's width), a whole number in the channel's base unit.
inline double AlarmLimit(const CDataloggerDoc& doc, int channel, bool high) {
    return AlarmLimitValue(doc, channel, high ? AlarmEdge::High : AlarmEdge::Low);
}

} // namespace qdl::graph
