// The alarm limits of a dataset as numbers: the header keeps the bytes the logger
// reported; everything that shows or draws a limit reads it through here.
#pragma once

#include "dataloggerdoc.h"

namespace qdl {

enum class AlarmEdge { Low, High };

// The channel's limit as configured, in the channel's unit: the stored field read as two's
// complement of the model's field width (16 bits, 8 for the 590B). A −10 °C limit of a
// 590QX is stored as 65526 and read back as −10 here.
int AlarmLimitValue(const CDataloggerDoc& doc, int channel, AlarmEdge edge);

} // namespace qdl
