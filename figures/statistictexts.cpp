/*
 * Turns a document's segments and per-channel statistics into the texts the summary and the export
 * show. Sample times come from a global sample index: SampleDateTime finds the sample's segment
 * and adds its offset in that segment, times the interval, to the segment's start. The start, end
 * and log time texts build on that. MakeChannelTexts reads the stored extremes and average through
 * a ValueText reader, forces the average Invalid under several rules, and formats the extremes
 * with their sample times and the enabled alarm limits. The Summary and Export variants differ in
 * which readings count as invalid, in the overload handling and in the alarm labels.
 */
#include "statistictexts.h"

#include "alarmlimit.h"
#include "displaylimits.h"
#include "modelcatalogue.h"
#include "valuetext.h"

namespace qdl {

// Gives nullopt both past the last sample and when SegmentOf names a segment the list does not
// hold.
std::optional<DateTime> SampleDateTime(const CDataloggerDoc& doc, std::uint64_t globalIndex) {
    if (globalIndex >= doc.SampleCount())
        return std::nullopt;
    const std::uint32_t t = doc.SegmentOf(globalIndex);
    if (t >= doc.m_segments.size())
        return std::nullopt;
    const DateTime start = doc.m_segments[t].start.ToDateTime();
    // For example, the fourth sample of a segment with a 10 s interval lies 3 × 10 = 30 s after
    // the segment's start; the product is signed 64-bit for AddSecondsLocal.
    const auto offset = static_cast<std::int64_t>(globalIndex - doc.SegmentFirst(t)) *
                        static_cast<std::int64_t>(doc.m_segments[t].interval);
    return AddSecondsLocal(start, offset);
}

QString SampleTimeText(const CDataloggerDoc& doc, std::uint64_t globalIndex) {
    const auto t = SampleDateTime(doc, globalIndex);
    // An index that has no time gives empty text, so callers can append the result without
    // checking.
    return t ? FormatDateTime(*t, doc.m_header.dateFormat()) : QString();
}

QString StartTimeText(const CDataloggerDoc& doc, std::uint32_t segment) {
    if (segment >= doc.m_segments.size())
        return {};
    return SampleTimeText(doc, doc.SegmentFirst(segment));
}

QString EndTimeText(const CDataloggerDoc& doc, std::uint32_t segment) {
    // An empty segment has no last sample to time, so it gives empty text instead of looking up
    // SegmentEnd - 1.
    if (segment >= doc.m_segments.size() || doc.m_segments[segment].sampleCount == 0)
        return {};
    return SampleTimeText(doc, doc.SegmentEnd(segment) - 1);
}

QString LogTimeText(std::uint64_t sampleCount, std::uint32_t intervalSeconds) {
    // For example, 100 samples at 90 s make 9000 s, shown as "0Day 2Hour 30Minute". An interval of
    // 60 s or more drops the seconds, and 3600 s or more also drops the minutes.
    const std::uint64_t total = sampleCount * intervalSeconds;
    const auto d = static_cast<unsigned long long>(total / 86400);
    const auto h = static_cast<unsigned long long>(total % 86400 / 3600);
    const auto m = static_cast<unsigned long long>(total % 3600 / 60);
    const auto sec = static_cast<unsigned long long>(total % 60);
    if (intervalSeconds < 60)
        return QString::asprintf("%lluDay %lluHour %lluMinute %lluSecond", d, h, m, sec);
    if (intervalSeconds < 3600)
        return QString::asprintf("%lluDay %lluHour %lluMinute", d, h, m);
    return QString::asprintf("%lluDay %lluHour", d, h);
}

QString LogTimeText(const CDataloggerDoc& doc, std::uint32_t segment) {
    if (segment >= doc.m_segments.size())
        return {};
    return LogTimeText(doc.m_segments[segment].sampleCount, doc.m_segments[segment].interval);
}

namespace {

// W2/W4 readings outside the sensor's range mark the channel's average as unusable.
bool HasInvalidSample(const CDataloggerDoc& doc, std::uint32_t segment, int channel,
                      TextVariant variant) {
    // Clamped to SampleCount so that a segment end past the stored samples is never read.
    const std::uint64_t end = std::min<std::uint64_t>(doc.SegmentEnd(segment), doc.SampleCount());
    for (std::uint64_t g = doc.SegmentFirst(segment); g < end; ++g) {
        const float v = doc.Value(g, channel);
        // A reading at or above the high bound counts in both variants, but one below the low
        // bound counts only for the summary.
        if (v >= display::kThermocoupleHigh ||
            (variant == TextVariant::Summary && v < display::kThermocoupleLow))
            return true;
    }
    return false;
}

} // namespace

ChannelTexts MakeChannelTexts(const CDataloggerDoc& doc, std::uint32_t segment, int channel,
                              TextVariant variant) {
    ChannelTexts out;
    // A segment or channel out of range gives all-empty texts with averageState left Valid.
    if (segment >= doc.m_segments.size() || channel < 0 || channel >= doc.ChannelCount())
        return out;
    const QString& unit = doc.UnitInUse(channel);
    const ChannelStatistics& stats = doc.Statistics(segment, channel);
    const bool summary = variant == TextVariant::Summary;
    const ValueText reader(doc, channel);
    // A valid reading is formatted without its unit; any other reading shows its state's word.
    const auto textOf = [&](const Reading& r) {
        return r.IsValid() ? doc.FormatValue(r.base, unit)
                           : QString::fromLatin1(WordsOf(r.state).shown);
    };

    // Without a counted reading there are no extremes to show, whatever the starting
    // values would format as.
    const std::optional<Extremes>& extremes = stats.extremes;
    // Without extremes, both max and min become Invalid, so withTime shows only the word and no
    // sample time.
    const auto extreme = [&](float stored) {
        return extremes ? reader.Read(stored) : Reading{ReadingState::Invalid, 0, 0};
    };
    const Reading max = extreme(extremes ? extremes->max : 0.0f);
    const Reading min = extreme(extremes ? extremes->min : 0.0f);
    Reading avg =
        stats.average ? reader.Read(*stats.average) : Reading{ReadingState::Invalid, 0, 0};
    // A segment without samples has no average to show.
    const ModelInfo* model = doc.Model();
    // The average is forced Invalid in three cases: the segment is empty; a Segmented-encoding
    // model has an out-of-range sample; or, in the summary, the maximum is overloaded.
    if (doc.m_segments[segment].sampleCount == 0 ||
        (model && model->encoding == SampleEncoding::Segmented &&
         HasInvalidSample(doc, segment, channel, variant)) ||
        (summary && max.state == ReadingState::Overload))
        avg.state = ReadingState::Invalid;
    out.averageState = avg.state;

    // Only a reading that is not Invalid gets the unit and " @ " with the time of its sample.
    auto withTime = [&](const Reading& r, std::uint32_t index) {
        if (r.state == ReadingState::Invalid)
            return textOf(r);
        return textOf(r) + unit + QStringLiteral(" @ ") + SampleTimeText(doc, index);
    };
    out.maximum = withTime(max, extremes ? extremes->maxIndex : 0);
    // In the summary, an overloaded minimum repeats the maximum's whole text.
    if (summary && min.state == ReadingState::Overload)
        out.minimum = out.maximum;
    else
        out.minimum = withTime(min, extremes ? extremes->minIndex : 0);
    // The unit is appended only to an average that is not Invalid.
    out.average = avg.state == ReadingState::Invalid ? textOf(avg) : textOf(avg) + unit;

    // Only a flag equal to 1 shows the limit. The summary prints just the value to one decimal,
    // while the export prefixes "High Alarm Value:".
    if (doc.m_alarmEnabled[channel][kAlarmHigh] == 1)
        out.highAlarm =
            QString::asprintf(summary ? "%.1f " : "High Alarm Value:%.1f ",
                              static_cast<double>(AlarmLimitValue(doc, channel, AlarmEdge::High))) +
            unit;
    if (doc.m_alarmEnabled[channel][kAlarmLow] == 1)
        out.lowAlarm =
            QString::asprintf(summary ? "%.1f " : "Low Alarm Value:%.1f ",
                              static_cast<double>(AlarmLimitValue(doc, channel, AlarmEdge::Low))) +
            unit;
    return out;
}

} // namespace qdl
