/*
 * Builds the JSON that summarises segments and writes one JSON line per sample. DatasetJson
 * collects SegmentJson objects, and each of those holds ChannelJson objects. Their readings go
 * through ValueText and ReadingJson, so every reading is a value, a base value and a state. Times
 * come from a SampleClock made for each call and from WriteIsoTime.
 */
#include "showjson.h"

#include "alarmlimit.h"
#include "channelevaluation.h"
#include "csvexport.h"
#include "instrumentid.h"
#include "modelcatalogue.h"
#include "sampleclock.h"
#include "statistictexts.h"
#include "valuetext.h"

#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <charconv>
#include <cmath>
#include <limits>

namespace qdl {

namespace {

// Values are single-precision: the shortest decimal that reads back as the same float,
// so 65.3 prints as 65.3 and not as 65.30000305175781.
double Tidy(double v) {
    // Infinities, NaN and magnitudes beyond the float range have no float form to shorten, so they
    // are returned unchanged.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        return v;
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, static_cast<float>(v));
    double out = v;
    // If the float cannot be formatted, the double is kept as it came.
    if (ec == std::errc())
        std::from_chars(text, end, out);
    return out;
}

QJsonValue IsoTime(const CDataloggerDoc& doc, std::uint32_t segment, std::uint64_t n) {
    // Null for a segment or sample that does not exist, which is also what an empty segment's
    // start gets.
    if (segment >= doc.m_segments.size() || n >= doc.m_segments[segment].sampleCount)
        return QJsonValue::Null;
    SampleClock clock(doc, segment);
    long offset = 0;
    const DateTime t = clock.At(n, &offset);
    char text[48];
    return QString::fromLatin1(text, static_cast<qsizetype>(WriteIsoTime(t, offset, text)));
}

// value, baseValue and state of one reading; both values null unless it is valid.
QJsonObject ReadingJson(const Reading& r) {
    // The state name is given for valid readings too, so every reading object has all three keys.
    const QString state = QLatin1StringView(WordsOf(r.state).name);
    if (!r.IsValid())
        return {{"value", QJsonValue::Null}, {"baseValue", QJsonValue::Null}, {"state", state}};
    return {{"value", Tidy(r.shown)}, {"baseValue", Tidy(r.base)}, {"state", state}};
}

// Stands for a reading that does not count; ReadingJson gives it null values.
const Reading kNoReading{ReadingState::Invalid, 0, 0};

QJsonObject Extreme(const CDataloggerDoc& doc, std::uint32_t s, const ValueText& text, double base,
                    std::uint32_t index, bool counted) {
    const Reading r = counted ? text.Read(base) : kNoReading;
    QJsonObject o = ReadingJson(r);
    // Any state other than Invalid keeps its sample number and time.
    if (r.state != ReadingState::Invalid) {
        // index is counted over the whole dataset, and subtracting the segment's first index gives
        // the position in the segment: index 1004 in a segment starting at 1000 is sample 5.
        const std::uint64_t n = index - doc.SegmentFirst(s);
        o["sample"] = static_cast<double>(n + 1);
        o["time"] = IsoTime(doc, s, n);
    }
    return o;
}

QJsonObject AlarmJson(const CDataloggerDoc& doc, int c, AlarmEdge edge) {
    // An alarm counts as enabled only when its stored flag equals 1; the unit key is the unit in
    // use.
    return {
        {"enabled", doc.m_alarmEnabled[c][edge == AlarmEdge::High ? kAlarmHigh : kAlarmLow] == 1},
        {"value", AlarmLimitValue(doc, c, edge)},
        {"unit", doc.UnitInUse(c)}};
}

// The report's figures: the mean kinetic temperature of a temperature channel (null without
// a reading that counts) and, when an alarm is enabled, the time beyond the limits.
void AddEvaluation(QJsonObject& channel, const ChannelEvaluation& e) {
    // Each key is added only when it applies, so a channel without a temperature or an enabled
    // alarm lacks the key rather than holding null.
    if (e.temperature)
        channel["meanKineticTemperature"] =
            e.meanKinetic ? QJsonValue(*e.meanKinetic) : QJsonValue(QJsonValue::Null);
    if (e.alarm)
        channel["alarmEvaluation"] = QJsonObject{
            {"secondsAboveHigh", static_cast<double>(e.alarm->SecondsAbove())},
            {"secondsBelowLow", static_cast<double>(e.alarm->SecondsBelow())},
            {"excursionCount", static_cast<double>(e.alarm->excursions)},
            {"longestExcursionSeconds", static_cast<double>(e.alarm->LongestSeconds())}};
}

QJsonObject ChannelJson(const CDataloggerDoc& doc, std::uint32_t s, int c) {
    const ValueText text(doc, c);
    const ChannelStatistics& stats = doc.Statistics(s, c);
    // Without counted extremes the default Extremes are passed, and Extreme then ignores them and
    // writes null values.
    const bool counted = stats.extremes.has_value();
    const Extremes extremes = stats.extremes.value_or(Extremes{});
    const ChannelTexts shown = MakeChannelTexts(doc, s, c, TextVariant::Summary);
    // The average is null where the summary text shows none or where no average was computed, so
    // the JSON agrees with the summary.
    const QJsonObject average = ReadingJson(
        shown.averageState == ReadingState::Invalid || !stats.average ? kNoReading
                                                                      : text.Read(*stats.average));
    QJsonObject channel{
        {"channel", c},
        {"name", doc.m_channelName[c]},
        {"unit", doc.UnitInUse(c)},
        {"baseUnit", doc.m_unitName[c][0]},
        {"maximum", Extreme(doc, s, text, extremes.max, extremes.maxIndex, counted)},
        {"minimum", Extreme(doc, s, text, extremes.min, extremes.minIndex, counted)},
        {"average", average},
        {"highAlarm", AlarmJson(doc, c, AlarmEdge::High)},
        {"lowAlarm", AlarmJson(doc, c, AlarmEdge::Low)}};
    AddEvaluation(channel, EvaluateChannel(doc, s, c));
    return channel;
}

QJsonObject SegmentJson(const CDataloggerDoc& doc, std::uint32_t s) {
    QJsonArray channels;
    for (int c = 0; c < doc.ChannelCount(); ++c)
        channels.append(ChannelJson(doc, s, c));
    const std::uint32_t count = doc.m_segments[s].sampleCount;
    const std::uint32_t interval = doc.m_segments[s].interval;
    // Counts, intervals and seconds are stored as doubles, which hold integers exactly up to 2^53.
    // The log time is multiplied in 64 bits, since 2,000,000 samples at 3600 s give 7.2e9, which
    // is beyond 32 bits.
    return {{"segment", static_cast<double>(s) + 1},
            {"sampleCount", static_cast<double>(count)},
            {"intervalSeconds", static_cast<double>(interval)},
            {"start", IsoTime(doc, s, 0)},
            {"end", count ? IsoTime(doc, s, count - 1) : QJsonValue(QJsonValue::Null)},
            {"logTimeSeconds", static_cast<double>(std::uint64_t{count} * interval)},
            {"channels", channels}};
}

} // namespace

QJsonObject DatasetJson(const CDataloggerDoc& doc, std::uint32_t first, std::uint32_t last) {
    QJsonArray segments;
    // The range is clipped to the segments that exist, and a last at or below first gives an empty
    // list. sampleCount and segmentCount still describe the whole dataset.
    for (std::uint32_t s = first; s < last && s < doc.m_segments.size(); ++s)
        segments.append(SegmentJson(doc, s));
    const InstrumentId id = InstrumentId::Parse(doc.m_instrumentName);
    return {{"instrument", doc.m_instrumentName},
            {"model", id.ModelText()},
            {"serialNumber", id.serial},
            {"sampleCount", static_cast<double>(doc.SampleCount())},
            {"segmentCount", static_cast<double>(doc.SegmentCount())},
            {"segments", segments}};
}

bool WriteSampleLines(const CDataloggerDoc& doc, std::uint32_t segment, QIODevice& out) {
    // A segment that does not exist writes nothing and counts as success.
    if (segment >= doc.m_segments.size())
        return true;
    std::vector<ValueText> texts;
    for (int c = 0; c < doc.ChannelCount(); ++c)
        texts.emplace_back(doc, c);
    SampleClock clock(doc, segment);
    std::uint64_t g = doc.SegmentFirst(segment);
    char time[48];
    for (std::uint32_t n = 0; n < doc.m_segments[segment].sampleCount; ++n, ++g) {
        QJsonArray channels;
        for (int c = 0; c < doc.ChannelCount(); ++c) {
            QJsonObject reading =
                ReadingJson(texts[static_cast<std::size_t>(c)].Read(doc.Value(g, c)));
            reading.insert("channel", c);
            reading.insert("name", doc.m_channelName[c]);
            reading.insert("unit", doc.UnitInUse(c));
            channels.append(reading);
        }
        long offset = 0;
        const DateTime t = clock.At(n, &offset);
        const QJsonObject line{
            {"segment", static_cast<double>(segment) + 1},
            {"sample", static_cast<double>(n) + 1},
            {"time",
             QString::fromLatin1(time, static_cast<qsizetype>(WriteIsoTime(t, offset, time)))},
            {"channels", channels}};
        // Each sample is one compact object on its own line. The first negative write result stops
        // the loop and returns false, and lines already written stay.
        if (out.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n') < 0)
            return false;
    }
    return true;
}

} // namespace qdl
