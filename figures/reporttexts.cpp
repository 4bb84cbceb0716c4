/*
 * Builds the texts of a report: a segment's heading fields, each channel's row from the summary's
 * extremes and an EvaluateChannel result, and notes on how the figures were reached. Readings that
 * do not count keep their shown words, OL or ----. A figure with no value shows the dashes. A
 * segment or channel out of range leaves the texts empty, apart from the heading's title.
 */
#include "reporttexts.h"

#include "instrumentid.h"
#include "modelcatalogue.h"
#include "numbertext.h"
#include "statistictexts.h"
#include "valuetext.h"

#include <cmath>

namespace qdl {

namespace {

// The shown text of an invalid reading, used wherever a figure has no value.
const QString kDashes = QString::fromLatin1(WordsOf(ReadingState::Invalid).shown);

// A value and the unit, "OL" and "----" as they stand.
QString WithUnit(const CDataloggerDoc& doc, const Reading& r, const QString& unit) {
    // OL and ---- are shown without a unit.
    if (!r.IsValid())
        return QString::fromLatin1(WordsOf(r.state).shown);
    return doc.FormatValue(r.base, unit) + unit;
}

QString TimeOf(const CDataloggerDoc& doc, std::uint64_t globalIndex) {
    return SampleTimeText(doc, globalIndex).trimmed();
}

// The local time of a segment's reading n (0-based), or of the moment n intervals after
// the segment's start when n lies past its last reading.
QString SegmentTime(const CDataloggerDoc& doc, std::uint32_t segment, std::uint64_t n) {
    const DateTime start = doc.m_segments[segment].start.ToDateTime();
    // n counts intervals from the segment's start, with the product taken in 64 bits: n 3 at a
    // 60-second interval is the start plus 180 seconds.
    const auto seconds =
        static_cast<std::int64_t>(n) * static_cast<std::int64_t>(doc.m_segments[segment].interval);
    return FormatDateTime(AddSecondsLocal(start, seconds), doc.m_header.dateFormat(), false);
}

QString LimitText(bool enabled, int limit, const QString& unit) {
    // A disabled limit shows as "Off" instead of a number.
    return enabled ? FixedText(limit, 1) + u' ' + unit : QStringLiteral("Off");
}

} // namespace

// Hours do not wrap at 24: 90061 seconds gives "25:01:01".
QString DurationText(std::uint64_t seconds) {
    return QString::asprintf("%llu:%02u:%02u", static_cast<unsigned long long>(seconds / 3600),
                             static_cast<unsigned>(seconds % 3600 / 60),
                             static_cast<unsigned>(seconds % 60));
}

ReportHeading MakeReportHeading(const CDataloggerDoc& doc, std::uint32_t segment,
                                const DateTime& madeAt) {
    ReportHeading h;
    h.title = doc.m_instrumentName + QStringLiteral(" REPORT");
    // Without a valid segment the heading holds only its title.
    if (segment >= doc.m_segments.size())
        return h;
    const auto add = [&h](const char* label, const QString& value) {
        h.fields.emplace_back(QString::fromLatin1(label), value);
    };
    add("Instrument:", doc.m_instrumentName);
    add("Model:", InstrumentId::Parse(doc.m_instrumentName).ModelText());
    // segment is 0-based, so the third of five segments shows as "3 of 5".
    add("Segment:", QStringLiteral("%1 of %2").arg(segment + 1).arg(doc.m_segments.size()));
    add("Samples:", QString::number(doc.m_segments[segment].sampleCount));
    add("Start Time:", StartTimeText(doc, segment).trimmed());
    add("End Time:", EndTimeText(doc, segment).trimmed());
    add("Sampling rate:", QStringLiteral("%1 second").arg(doc.m_segments[segment].interval));
    add("Report made:", FormatDateTime(madeAt, doc.m_header.dateFormat(), false));
    return h;
}

ReportChannelTexts MakeReportChannelTexts(const CDataloggerDoc& doc, std::uint32_t segment,
                                          int channel, const ChannelEvaluation& evaluation) {
    ReportChannelTexts t;
    // This is the same guard as in EvaluateChannel, so a channel it would not evaluate gets empty
    // texts here.
    if (segment >= doc.m_segments.size() || channel < 0 || channel >= doc.ChannelCount() ||
        channel >= kRecordChannels)
        return t;
    const QString& unit = doc.UnitInUse(channel);
    t.name = doc.m_channelName[channel];
    t.unit = unit;

    // Maximum and minimum as the summary finds them.
    const std::optional<Extremes>& extremes = doc.Statistics(segment, channel).extremes;
    const ValueText reader(doc, channel);
    // Extremes are used only in a segment with samples; otherwise both maximum and minimum show
    // the dashes.
    if (doc.m_segments[segment].sampleCount > 0 && extremes) {
        const Reading max = reader.Read(extremes->max);
        const Reading min = reader.Read(extremes->min);
        t.maximum = WithUnit(doc, max, unit);
        t.minimum = WithUnit(doc, min, unit);
        // An extreme that reads as invalid gets no time, so no time stands beside dashes.
        if (max.state != ReadingState::Invalid)
            t.maximumTime = TimeOf(doc, extremes->maxIndex);
        if (min.state != ReadingState::Invalid)
            t.minimumTime = TimeOf(doc, extremes->minIndex);
    } else {
        t.maximum = t.minimum = kDashes;
    }
    // The average is in the base unit and goes through the channel's reader like a reading, so it
    // shows in the unit in use, or as OL or ---- if it reads that way.
    t.average =
        evaluation.average ? WithUnit(doc, reader.Read(*evaluation.average), unit) : kDashes;
    // The kinetic figure is already in the unit in use, so it is not read again and is shown with
    // 2 decimals. Other channels leave it empty.
    if (evaluation.temperature)
        t.meanKinetic =
            evaluation.meanKinetic ? FixedText(*evaluation.meanKinetic, 2) + unit : kDashes;

    if (const auto& a = evaluation.alarm) {
        t.highAlarm = LimitText(a->highEnabled, a->highLimit, unit);
        t.lowAlarm = LimitText(a->lowEnabled, a->lowLimit, unit);
        if (a->highEnabled)
            t.timeAbove = DurationText(a->SecondsAbove());
        if (a->lowEnabled)
            t.timeBelow = DurationText(a->SecondsBelow());
        t.excursions = QString::number(a->excursions);
        if (a->longest) {
            t.longest = DurationText(a->LongestSeconds());
            // The end is the moment after the run's last reading: first 10 and count 5 give the
            // time of reading 15, which may lie past the segment's end. SegmentTime projects it
            // from the interval.
            t.longestStart = SegmentTime(doc, segment, a->longest->first);
            t.longestEnd = SegmentTime(doc, segment, a->longest->first + a->longest->count);
        }
        // Nothing to judge without a reading that counts: saying "within" would vouch for
        // readings that were never taken.
        if (evaluation.counted == 0)
            t.result = QStringLiteral("No valid reading");
        else
            t.result = a->WithinLimits() ? QStringLiteral("Within limits")
                                         : QStringLiteral("Outside limits");
    }
    return t;
}

// The first note is always added; the excursion note only when an alarm is reported, and the
// kinetic note only when a temperature channel is.
std::vector<QString> ReportNotes(std::optional<double> activationEnergy, bool anyTemperature,
                                 bool anyAlarm) {
    std::vector<QString> notes;
    notes.push_back(QStringLiteral(
        "A reading counts when it is shown as a number (not as OL or ----); the average is "
        "that of the counted readings."));
    if (anyAlarm)
        notes.push_back(QStringLiteral(
            "Each counted reading beyond an alarm limit stands for one sampling interval; an "
            "excursion is a run of consecutive readings beyond the same limit."));
    if (anyTemperature) {
        // Without a chosen energy the note shows the defaults, 83.144 kJ/mol and 10000 K.
        const QString energy =
            activationEnergy ? QString::number(*activationEnergy) : QStringLiteral("83.144");
        const QString overR = activationEnergy ? FixedText(ActivationOverR(*activationEnergy), 1)
                                               : QStringLiteral("10000");
        notes.push_back(QStringLiteral("Mean kinetic temperature with \u0394H = %1 kJ/mol "
                                       "(\u0394H/R = %2 K).")
                            .arg(energy, overR));
    }
    return notes;
}

} // namespace qdl
