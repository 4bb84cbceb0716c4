/*
 * Counts the readings beyond each limit and follows the run in progress. A run ends when the side
 * changes. The longest is replaced only by a strictly longer run, which keeps the earliest of
 * equal runs.
 */
#include "alarmexcursions.h"

namespace qdl {

void ExcursionCounter::Add(Beyond where) {
    const std::uint64_t n = m_next++;
    if (where == Beyond::High)
        ++m_above;
    else if (where == Beyond::Low)
        ++m_below;
    if (m_run.side != Beyond::None && m_run.side == where) {
        ++m_run.count;
        return;
    }
    if (m_run.side != Beyond::None && m_run.count > m_longest.count)
        m_longest = m_run;
    // A None reading opens a run of count 0, which is never taken as the longest.
    m_run = {n, where == Beyond::None ? std::uint64_t{0} : std::uint64_t{1}, where};
    if (where != Beyond::None)
        ++m_excursions;
}

std::optional<Excursion> ExcursionCounter::Longest() const {
    if (m_run.side != Beyond::None && m_run.count > m_longest.count)
        return m_run;
    if (m_longest.side == Beyond::None)
        return std::nullopt;
    return m_longest;
}

} // namespace qdl
