// The axis ends the graph takes when nobody chose them: each axis spans its channels'
// readings of one segment with a third of their spread as margin.
#pragma once

#include <array>
#include <cstdint>

namespace qdl {

class CDataloggerDoc;

struct AxisRanges {
    std::array<double, 2> min{};
    std::array<double, 2> max{};
};

// Axis 0 over the channels on it (channel 0 when none is), axis 1 over the rest when the
// dataset has two axes, otherwise left zero. -300..2000 for an axis without a reading
// and for a segment the dataset does not hold.
AxisRanges AutoAxisRanges(const CDataloggerDoc& doc, std::uint32_t segment);

} // namespace qdl
