/*
 * Walks one channel's rows in one segment a single time. A reading shown as a number goes into the
 * sum, into the kinetic mean for temperature units, and into the excursion counter. A reading
 * shown as OL or ---- is left out of these figures but still ends an excursion. Alarm figures are
 * returned only when an alarm is enabled.
 */
#include "channelevaluation.h"

#include "alarmlimit.h"
#include "valuetext.h"

#include <algorithm>
#include <cmath>

namespace qdl {

ChannelEvaluation EvaluateChannel(const CDataloggerDoc& doc, std::uint32_t segment, int channel,
                                  double activationOverR) {
    ChannelEvaluation out;
    // A segment or channel out of range gives the empty evaluation: nothing counted, no average,
    // no alarm.
    if (segment >= doc.m_segments.size() || channel < 0 || channel >= doc.ChannelCount() ||
        channel >= kRecordChannels)
        return out;
    const QString& unit = doc.UnitInUse(channel);
    out.temperature = CDataloggerDoc::IsTemperatureUnit(unit);

    AlarmEvaluation alarm;
    alarm.highEnabled = doc.m_alarmEnabled[channel][kAlarmHigh] == 1;
    alarm.lowEnabled = doc.m_alarmEnabled[channel][kAlarmLow] == 1;
    alarm.highLimit = AlarmLimitValue(doc, channel, AlarmEdge::High);
    alarm.lowLimit = AlarmLimitValue(doc, channel, AlarmEdge::Low);
    alarm.interval = doc.m_segments[segment].interval;

    const ValueText shown(doc, channel);
    MeanKineticTemperature kinetic(activationOverR);
    ExcursionCounter excursions;
    double sum = 0;
    // A file may claim more samples than it holds; only the rows present are read.
    const std::uint64_t rows = doc.m_values.size() / static_cast<std::size_t>(doc.ChannelCount());
    const std::uint64_t first = doc.SegmentFirst(segment);
    // A segment that claims rows 100 to 200 in a file of 150 rows reads only rows 100 to 149.
    const std::uint64_t end = std::min<std::uint64_t>(doc.SegmentEnd(segment), rows);
    for (std::uint64_t g = first; g < end; ++g) {
        const double base = doc.Value(g, channel);
        // The shown value decides whether the reading counts and is what is compared with the
        // limits. The base value feeds the average and the kinetic sum.
        const std::optional<double> v = shown.Read(base).Number();
        if (!v) {
            excursions.Add(Beyond::None);
            continue;
        }
        ++out.counted;
        sum += base;
        // A base value of 25 enters as 298.15 K.
        if (out.temperature)
            kinetic.Add(base + kCelsiusZero);
        // The limits are whole numbers in the unit the channel is shown in.
        if (alarm.highEnabled && *v > alarm.highLimit)
            excursions.Add(Beyond::High);
        else if (alarm.lowEnabled && *v < alarm.lowLimit)
            excursions.Add(Beyond::Low);
        else
            excursions.Add(Beyond::None);
    }
    if (out.counted > 0)
        out.average = sum / static_cast<double>(out.counted);
    if (const auto kelvin = kinetic.Kelvin())
        out.meanKinetic = doc.ConvertUnit(*kelvin - kCelsiusZero, unit);
    if (alarm.highEnabled || alarm.lowEnabled) {
        alarm.readingsAbove = excursions.ReadingsAbove();
        alarm.readingsBelow = excursions.ReadingsBelow();
        alarm.excursions = excursions.Excursions();
        // The counter's indexes start at 0 at the segment's first row, so first counts from the
        // segment.
        alarm.longest = excursions.Longest();
        out.alarm = alarm;
    }
    return out;
}

} // namespace qdl
