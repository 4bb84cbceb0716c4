/*
 * Chart rows are capped at an even limit: maxPoints 7 gives 6, and 0 or 1 give 2.
 */
#include "chartpoints.h"

#include <algorithm>

namespace qdl {

std::uint64_t ChartRows(std::uint64_t samples, std::uint32_t maxPoints) {
    const std::uint64_t limit = std::max<std::uint32_t>(maxPoints, 2) / 2 * 2;
    return samples <= limit ? samples : limit;
}

} // namespace qdl
