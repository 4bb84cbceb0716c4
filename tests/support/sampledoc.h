// Datasets for the data file and export tests and the benchmark, built directly in the
// record (no download), with statistics consistent with their samples.
#pragma once

#include "dataloggerdoc.h"
#include "localtime.h"
#include "modelcatalogue.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <vector>

namespace qdl::testing {

// One segment to build: its sample count, its interval, and the clock time of its first sample.
struct SegmentSpec {
    std::uint32_t count = 0;
    std::uint32_t interval = 1;
    DateTime start{2015, 3, 12, 14, 5, 33};
};

// Sample i of channel c: a repeating ramp, distinct per channel.
inline float RampValue(std::size_t i, int c) {
    // (i * 7 + 3) % 200 cycles over 0 to 199, so values run from the channel base to 19.9 above
    // it. For example, i = 0 on channel 1 gives 30 + 0.3 = 30.3.
    return 20.0f + 10.0f * static_cast<float>(c) + 0.1f * static_cast<float>((i * 7 + 3) % 200);
}

// The header takes its interval and start from the first segment only, and its sample count is the
// sum over all segments. An empty segment list leaves the interval and start unset.
inline CDataloggerDoc MakeDoc(const QString& instrument, int channels,
                              const std::vector<SegmentSpec>& segments, int dateFormat = 0) {
    CDataloggerDoc doc;
    doc.SetInstrument(instrument);
    std::uint32_t total = 0;
    for (const SegmentSpec& s : segments)
        total += s.count;
    LoggerHeader& h = doc.m_header;
    h.setSampleCount(total);
    h.setSegmentCount(static_cast<std::uint32_t>(segments.size()));
    h.setChannelCount(static_cast<std::uint8_t>(channels));
    h.setDateFormat(static_cast<std::uint8_t>(dateFormat));
    if (!segments.empty()) {
        const SegmentSpec& s0 = segments.front();
        h.setInterval(static_cast<std::uint16_t>(s0.interval));
        h.setStartYear(static_cast<std::uint16_t>(s0.start.year));
        h.setStartMonth(static_cast<std::uint8_t>(s0.start.month));
        h.setStartDay(static_cast<std::uint8_t>(s0.start.day));
        h.setStartHour(static_cast<std::uint8_t>(s0.start.hour));
        h.setStartMinute(static_cast<std::uint8_t>(s0.start.minute));
        h.setStartSecond(static_cast<std::uint8_t>(s0.start.second));
    }
    // The bytes no field names travel unchanged; make them visible.
    for (std::size_t i = 12; i < 20; ++i)
        h.bytes()[i] = static_cast<std::uint8_t>(0xA0 + i);
    h.bytes()[27] = 0x5A;
    // Runs only after the header holds the sample, segment and channel counts.
    doc.AllocateArrays();

    const ModelInfo* model = doc.Model();
    for (int c = 0; c < channels; ++c) {
        h.setAlarmLow(c, static_cast<std::uint16_t>(10 + c));
        h.setAlarmHigh(c, static_cast<std::uint16_t>(40 + c));
        // A model's names and units apply only to channels it defines. Other channels get a
        // generated name and empty units, and any empty first unit falls back to degrees Celsius.
        doc.m_channelName[c] = model && c < model->channels.channelCount
                                   ? model->channels.names[c]
                                   : QStringLiteral("Channel, number %1").arg(c);
        for (int u = 0; u < kRecordUnits; ++u)
            doc.m_unitName[c][u] =
                model && c < model->channels.channelCount ? model->channels.units[c][u] : QString();
        if (doc.m_unitName[c][0].isEmpty())
            doc.m_unitName[c][0] = QStringLiteral("\u00B0C");
        // The first alarm switch alternates by channel (0, 1, 0, …), while the second is always
        // on. The whole-record statistics are fixed values, not derived from the ramp.
        doc.m_alarmEnabled[c] = {static_cast<std::uint32_t>(c % 2), 1};
        doc.m_statistics[c] = {Extremes{100.5f + static_cast<float>(c), 7, -3.25f, 9}, 42.0f};
    }
    doc.SetDownloadGraphDefaults();
    // Channel 4's colour and mark point 1 are overridden after the defaults are set, so a saved
    // file shows them apart from those defaults.
    doc.m_channelColour[4] = Rgb(1, 2, 3);
    doc.m_markPoints[1] = 0;

    // g is the sample's index across all segments, so the second segment continues the ramp where
    // the first ended.
    std::size_t g = 0;
    for (std::size_t s = 0; s < segments.size(); ++s) {
        const SegmentSpec& spec = segments[s];
        Segment& segment = doc.m_segments[s];
        segment.sampleCount = spec.count;
        segment.interval = spec.interval;
        segment.start = SegmentStart::From(spec.start);
        for (int c = 0; c < channels; ++c) {
            // The starting bounds lie outside the ramp's range. The strict comparisons keep the
            // first index of a repeated extreme, and an empty segment keeps these bounds with no
            // mean.
            float mx = -1000, mn = 20000, sum = 0;
            std::uint32_t mxi = 0, mni = 0;
            for (std::uint32_t k = 0; k < spec.count; ++k) {
                const float v = RampValue(g + k, c);
                doc.Value(g + k, c) = v;
                if (v > mx)
                    mx = v, mxi = static_cast<std::uint32_t>(g + k);
                if (v < mn)
                    mn = v, mni = static_cast<std::uint32_t>(g + k);
                sum += v;
            }
            segment.channels[c] = {CountedExtremes(mx, mxi, mn, mni),
                                   spec.count
                                       ? std::optional<float>(sum / static_cast<float>(spec.count))
                                       : std::nullopt};
        }
        g += spec.count;
    }
    doc.m_resolution = 1.0f;
    return doc;
}

// Every segment's sample count, and every segment's interval, in segment order.
inline std::vector<std::uint32_t> SampleCounts(const CDataloggerDoc& doc) {
    std::vector<std::uint32_t> out;
    for (const Segment& s : doc.m_segments)
        out.push_back(s.sampleCount);
    return out;
}
inline std::vector<std::uint32_t> Intervals(const CDataloggerDoc& doc) {
    std::vector<std::uint32_t> out;
    for (const Segment& s : doc.m_segments)
        out.push_back(s.interval);
    return out;
}

// UTF-16LE bytes to text, and the text split into its CR LF lines.
inline QString FromUtf16Le(const QByteArray& bytes) {
    QString out;
    // Each pair of bytes is read low byte first, and a trailing odd byte is ignored.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        out += QChar(static_cast<char16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                           (static_cast<std::uint8_t>(bytes[i + 1]) << 8)));
    return out;
}

} // namespace qdl::testing
