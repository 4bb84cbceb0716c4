/*
 * Reports the time left before the deadline, clamped at zero and rounded up to whole milliseconds.
 */
#include "deadline.h"

#include <algorithm>
#include <limits>

namespace qdl {

std::chrono::milliseconds Deadline::Remaining() const {
    const auto left = m_end - Clock::now();
    if (left <= Clock::duration::zero()) {
        return std::chrono::milliseconds(0);
    }
    return std::chrono::ceil<std::chrono::milliseconds>(left);
}

int Deadline::RemainingPollMs() const {
    const auto ms = Remaining().count();
    // Capping keeps a very long time-out from wrapping to a negative int.
    return static_cast<int>(std::min<long long>(ms, std::numeric_limits<int>::max()));
}

} // namespace qdl
