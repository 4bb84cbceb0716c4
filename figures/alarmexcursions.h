// Runs of readings beyond an alarm limit. Each counted reading beyond a limit stands for
// one sampling interval; an excursion is a longest run of consecutive readings beyond
// the same limit, and a reading that does not count (shown as "OL" or "----") ends it.
#pragma once

#include <cstdint>
#include <optional>

namespace qdl {

enum class Beyond { None, High, Low };

struct Excursion {
    std::uint64_t first = 0; // index of its first reading in the series
    std::uint64_t count = 0; // readings
    Beyond side = Beyond::None;
    bool operator==(const Excursion&) const = default;
};

class ExcursionCounter {
public:
    // The next reading of the series: beyond which limit it lies; Beyond::None also for
    // a reading that does not count.
    void Add(Beyond where);

    std::uint64_t ReadingsAbove() const { return m_above; }
    std::uint64_t ReadingsBelow() const { return m_below; }
    std::uint64_t Excursions() const { return m_excursions; }
    // The longest excursion, the earliest of equally long ones (the open run included).
    std::optional<Excursion> Longest() const;

private:
    std::uint64_t m_next = 0; // index of the next reading
    std::uint64_t m_above = 0;
    std::uint64_t m_below = 0;
    std::uint64_t m_excursions = 0;
    Excursion m_run;     // the run in progress; side None when there is none
    Excursion m_longest; // side None when there was no excursion yet
};

} // namespace qdl
