/*
 * Turns a downloaded memory image and its decoded header into a CDataloggerDoc's samples, segments
 * and statistics. BuildDataset copies the record's channel settings, then picks a path by the
 * model's sample encoding: single-segment encodings go through BuildSingle with a decode lambda
 * per encoding, and segmented images go through BuildSegmentedK, which scans for segment markers.
 * WithCounting and WithChannelCount turn the statistics rule and the channel count into template
 * arguments, so the per-sample loops and Accumulator test neither at run time. Both builders cap
 * sample and segment counts at what the image can hold before they allocate, and BuildDataset ends
 * by formatting each segment's start time.
 */
#include "datasetbuilder.h"

#include "displaylimits.h"
#include "localtime.h"

#include <QtEndian>
#include <algorithm>

namespace qdl {
namespace {

// Every channel value in these encodings is read as a signed little-endian 16-bit word at p.
inline std::int16_t S16(const std::uint8_t* p) {
    return qFromLittleEndian<std::int16_t>(p);
}

// Channels at index channels and above are blanked: empty names, unit and axis 0, alarms off. This
// keeps settings from an earlier, wider dataset out of doc. The two alarm flags are stored as 0/1
// words.
void CopyChannels(CDataloggerDoc& doc, const InstrumentRecord& r, int channels) {
    for (int j = 0; j < kRecordChannels; ++j) {
        const bool used = j < channels;
        doc.m_channelName[j] = used ? r.channelName[j] : QString();
        for (int u = 0; u < kRecordUnits; ++u)
            doc.m_unitName[j][u] = used ? r.unitName[j][u] : QString();
        doc.m_unitIndex[j] = used ? r.unitIndex[j] : 0;
        doc.m_axisOf[j] = used ? r.axisOf[j] : 0;
        doc.m_alarmEnabled[j] =
            used ? std::array<std::uint32_t, 2>{r.alarmEnabled[j][kAlarmLow] ? 1u : 0u,
                                                r.alarmEnabled[j][kAlarmHigh] ? 1u : 0u}
                 : std::array<std::uint32_t, 2>{0, 0};
    }
}

// A reading every rule counts.
struct EveryReading {
    constexpr bool operator()(float) const { return true; }
};
// A reading the display rule R shows as a number.
template <DisplayRule R> struct MeasuredUnder {
    constexpr bool operator()(float v) const { return display::Measures(R, v); }
};

// Calls f(extremes, average) with the readings the model's statistics rule counts toward
// each as types, so the sample loops hold no test of which rule applies.
template <typename F> void WithCounting(const ModelInfo& model, F&& f) {
    const StatisticsRule& rule = model.statistics;
    // The extremes predicate and the average predicate are each chosen between the model's
    // measured test and EveryReading. That gives up to four instantiations of f for each display
    // rule.
    const auto withMeasured = [&](auto measured) {
        const auto withExtremes = [&](auto extremes) {
            if (rule.average == CountedReadings::Measured)
                f(extremes, measured);
            else
                f(extremes, EveryReading{});
        };
        if (rule.extremes == CountedReadings::Measured)
            withExtremes(measured);
        else
            withExtremes(EveryReading{});
    };
    switch (model.displayRule) {
    case DisplayRule::Thermocouple:
        withMeasured(MeasuredUnder<DisplayRule::Thermocouple>{});
        break;
    case DisplayRule::QX:
        withMeasured(MeasuredUnder<DisplayRule::QX>{});
        break;
    // These display rules count every reading toward both statistics, whatever the statistics rule
    // says.
    case DisplayRule::Plain:
    case DisplayRule::Illuminance:
        f(EveryReading{}, EveryReading{});
        break;
    }
}

// Per-channel maximum, minimum, sum and count for K channels, held in registers by the
// compiler because K is a constant.
template <int K> struct Accumulator {
    float max[K], min[K], sum[K];
    std::uint32_t maxIndex[K], minIndex[K], counted[K];

    // A channel with no counted reading keeps maxStart, minStart and index 0 in its stored
    // extremes.
    void Reset(const StatisticsRule& rule) {
        for (int j = 0; j < K; ++j) {
            max[j] = rule.maxStart;
            min[j] = rule.minStart;
            sum[j] = 0.0f;
            maxIndex[j] = minIndex[j] = counted[j] = 0;
        }
    }
    // The two predicates are applied independently, so a reading can count toward the extremes and
    // still be left out of the average, or the reverse.
    template <typename Extremes, typename Average>
    void Add(int j, float v, std::uint32_t index, Extremes extremes, Average average) {
        if (extremes(v))
            Count(j, v, index);
        if (average(v)) {
            sum[j] += v;
            ++counted[j];
        }
    }
    // Strict comparisons: the first of equal extremes keeps its index.
    void Count(int j, float v, std::uint32_t index) {
        // Example: for readings 5, 7, 7 at indexes 0, 1, 2, the max stays 7 at index 1.
        if (v > max[j]) {
            max[j] = v;
            maxIndex[j] = index;
        }
        if (v < min[j]) {
            min[j] = v;
            minIndex[j] = index;
        }
    }
    // The average of channel j is its sum over its counted readings; none without any.
    void Store(CDataloggerDoc& doc, std::uint32_t segment) const {
        for (int j = 0; j < K; ++j) {
            const std::uint32_t count = counted[j];
            ChannelStatistics& stats = doc.m_segments[segment].channels[j];
            stats.extremes = CountedExtremes(max[j], maxIndex[j], min[j], minIndex[j]);
            stats.average =
                count ? std::optional<float>(sum[j] / static_cast<float>(count)) : std::nullopt;
        }
    }
};

// Calls f with std::integral_constant<int, k> for k in 1..5.
template <typename F> void WithChannelCount(int k, F&& f) {
    // Any other k, including 0, calls nothing, so the caller's loops are skipped entirely.
    switch (k) {
    case 1:
        f(std::integral_constant<int, 1>{});
        break;
    case 2:
        f(std::integral_constant<int, 2>{});
        break;
    case 3:
        f(std::integral_constant<int, 3>{});
        break;
    case 4:
        f(std::integral_constant<int, 4>{});
        break;
    case 5:
        f(std::integral_constant<int, 5>{});
        break;
    default:
        break;
    }
}

// Samples stored back to back; statistics by the model's rule.
template <typename Decode>
void BuildSingle(CDataloggerDoc& doc, const ModelInfo& model, std::span<const std::uint8_t> image,
                 int bytesPerSample, Decode decode) {
    // Example: the header says 1000 samples, the image has 1500 bytes and a sample is 4 bytes, so
    // n is 375. The header takes n before AllocateArrays so the arrays are sized to it.
    const std::uint32_t n = static_cast<std::uint32_t>(std::min<std::uint64_t>(
        doc.SampleCount(), image.size() / static_cast<std::size_t>(bytesPerSample)));
    doc.m_header.setSampleCount(n);
    doc.AllocateArrays();

    const StatisticsRule& rule = model.statistics;
    WithCounting(model, [&](auto extremes, auto average) {
        WithChannelCount(doc.ChannelCount(), [&](auto channels) {
            constexpr int K = decltype(channels)::value;
            Accumulator<K> acc;
            acc.Reset(rule);
            // Values are interleaved: channel j of sample i lands at index i*K+j. Meanwhile p
            // steps by bytesPerSample, which may exceed 2*K.
            float* out = doc.m_values.data();
            const std::uint8_t* p = image.data();
            for (std::uint32_t i = 0; i < n; ++i, p += bytesPerSample, out += K) {
                for (int j = 0; j < K; ++j) {
                    const float v = decode(p, j);
                    out[j] = v;
                    acc.Add(j, v, i, extremes, average);
                }
            }
            // With only one segment, its statistics are also the dataset-wide statistics.
            acc.Store(doc, 0);
            for (int j = 0; j < K; ++j)
                doc.m_statistics[j] = doc.m_segments[0].channels[j];
        });
    });
    // Segment 0 takes its start, count and interval from the header's fields. This runs even when
    // the channel count made WithChannelCount call nothing.
    const LoggerHeader& h = doc.m_header;
    Segment& first = doc.m_segments[0];
    first.start = {h.startYear(), h.startMonth(),  h.startDay(),
                   h.startHour(), h.startMinute(), h.startSecond()};
    first.sampleCount = n;
    first.interval = h.interval();
}

// Reads a W2/W4 segment header into segment s; out-of-range time fields are mended.
void ReadSegmentHeader(CDataloggerDoc& doc, std::uint32_t s, const std::uint8_t* h) {
    // h points at the 0xAA marker. Bytes 2–3 hold the little-endian interval, and bytes 4–9 hold
    // second, minute, hour, day, month and year minus 2000. Example: a second byte of 75 becomes 0
    // and a month of 13 becomes 1.
    Segment& segment = doc.m_segments[s];
    segment.interval = static_cast<std::uint16_t>(h[2] | (h[3] << 8));
    segment.start.second = h[4] > 59 ? 0 : h[4];
    segment.start.minute = h[5] > 59 ? 0 : h[5];
    segment.start.hour = h[6] > 23 ? 0 : h[6];
    segment.start.day = h[7] > 31 ? 1 : h[7];
    segment.start.month = h[8] > 12 ? 1 : h[8];
    segment.start.year = static_cast<std::uint16_t>(2000 + h[9]);
}

// Cuts the per-segment and per-sample arrays to what the image really held, so the
// counts stay consistent (segments add up to the sample count).
void CutToBuilt(CDataloggerDoc& doc, std::uint32_t samples, std::uint32_t segments) {
    // This runs after the scan, so the arrays only shrink: the values keep their first samples and
    // the segment list keeps its first segments.
    doc.m_header.setSampleCount(samples);
    doc.m_header.setSegmentCount(segments);
    doc.m_values.resize(static_cast<std::size_t>(samples) *
                        static_cast<std::size_t>(doc.ChannelCount()));
    doc.m_segments.resize(segments);
}

// W2/W4: segments, each opened by 0xAA 0x56 and a 10-byte header, then samples.
template <int K, typename Extremes, typename Average>
void BuildSegmentedK(CDataloggerDoc& doc, const StatisticsRule& rule,
                     std::span<const std::uint8_t> image, Extremes extremes, Average average) {
    // Each channel takes two bytes, so K=4 gives 8-byte samples.
    constexpr std::size_t sampleBytes = 2u * K;
    // Nothing is allocated beyond what the image can hold, whatever the header says.
    const auto maxSamples = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(doc.SampleCount(), image.size() / sampleBytes));
    // Each segment needs at least its 10-byte header. Example: a 100-byte image caps a claimed 50
    // segments at 10.
    const auto maxSegments =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(doc.SegmentCount(), image.size() / 10));
    doc.m_header.setSampleCount(maxSamples);
    doc.m_header.setSegmentCount(maxSegments);
    doc.AllocateArrays();

    Accumulator<K> acc;
    acc.Reset(rule);
    std::uint32_t s = 0; // segment headers met
    std::uint32_t g = 0; // samples stored
    std::uint32_t k = 0; // samples stored in the current segment
    auto close = [&] {
        // close stores the accumulator into the segment just ended. A segment past maxSegments has
        // no slot, and none of its samples were stored either.
        if (s > 0 && s - 1 < maxSegments) {
            acc.Store(doc, s - 1);
            doc.m_segments[s - 1].sampleCount = k;
        }
    };
    std::size_t pos = 0;
    const std::size_t size = image.size();
    const std::uint8_t* b = image.data();
    float* out = doc.m_values.data();
    while (pos < size) {
        // Markers are looked for only where a sample or header would start, since pos advances by
        // sampleBytes or by 10. A lone 0xAA in the last byte falls through to the partial-sample
        // check.
        if (b[pos] == 0xAA && pos + 1 < size && b[pos + 1] == 0x56) {
            if (pos + 10 > size)
                break; // a cut-off segment header ends the image
            close();
            if (s < maxSegments)
                ReadSegmentHeader(doc, s, b + pos);
            ++s;
            k = 0;
            // The accumulator restarts for each segment, so statistics are per segment. Indexes
            // passed to Add come from g, which runs across segments, so stored extreme indexes are
            // dataset-wide.
            acc.Reset(rule);
            pos += 10;
            continue;
        }
        if (pos + sampleBytes > size)
            break; // a partial sample at the end
        // Samples before the first marker, beyond the last allocated segment, or beyond maxSamples
        // still advance pos but are not stored.
        if (s > 0 && s - 1 < maxSegments && g < maxSamples) {
            for (int j = 0; j < K; ++j) {
                const float v = static_cast<float>(S16(b + pos + 2 * j)) / 10.0f;
                out[j] = v;
                acc.Add(j, v, g, extremes, average);
            }
            out += K;
            ++g;
            ++k;
        }
        pos += sampleBytes;
    }
    // The last segment has no later marker to close it.
    close();
    const std::uint32_t segments = std::min(s, maxSegments);
    // Example: a header that claims 3 segments over an image with 2 markers is cut to 2, together
    // with the samples actually stored.
    if (g < maxSamples || segments < maxSegments)
        CutToBuilt(doc, g, segments);
    if (segments > 0)
        doc.HeaderFromFirstSegment();
    // Dataset-wide statistics belong to the single-segment models only.
    doc.m_statistics = {};
}

void BuildSegmented(CDataloggerDoc& doc, const ModelInfo& model,
                    std::span<const std::uint8_t> image) {
    WithCounting(model, [&](auto extremes, auto average) {
        WithChannelCount(doc.ChannelCount(), [&](auto channels) {
            BuildSegmentedK<decltype(channels)::value>(doc, model.statistics, image, extremes,
                                                       average);
        });
    });
}

} // namespace

QStringList BuildDataset(CDataloggerDoc& doc, const InstrumentRecord& r, const LoggerHeader& header,
                         std::span<const std::uint8_t> image, float rangeFactor) {
    // Without a model, the instrument name and header are still set, the arrays are released, and
    // an empty list is returned.
    const ModelInfo* model = r.Model();
    doc.SetInstrument(r.InstrumentName(), model);
    doc.m_header = header;
    if (!model) {
        doc.ReleaseArrays();
        return {};
    }
    // Clamping keeps CopyChannels and the builders inside the fixed per-channel arrays. The stored
    // header carries the clamped count.
    const int k = std::clamp<int>(header.channelCount(), 0, kRecordChannels);
    doc.m_header.setChannelCount(static_cast<std::uint8_t>(k));
    CopyChannels(doc, r, k);
    doc.m_resolution = model->encoding == SampleEncoding::Photoprobe ? rangeFactor : 1.0f;
    // Forcing one segment makes AllocateArrays create segment 0, which BuildSingle writes.
    if (model->encoding != SampleEncoding::Segmented)
        doc.m_header.setSegmentCount(1);

    switch (model->encoding) {
    case SampleEncoding::K63:
        // Channel 0 is taken as a whole number and the other channels in tenths. Example: raw 235
        // gives 235 on channel 0 and 23.5 on channel 1.
        BuildSingle(doc, *model, image, model->bytesPerSample, [](const std::uint8_t* p, int j) {
            const float raw = S16(p + 2 * j);
            return j > 0 ? raw / 10.0f : raw;
        });
        break;
    case SampleEncoding::Photoprobe:
        BuildSingle(doc, *model, image, model->bytesPerSample,
                    [rangeFactor](const std::uint8_t* p, int) {
                        // Three bytes form an unsigned little-endian count, and the channel index
                        // is ignored. Example: raw 1234 with a range factor of 0.1 gives 123.4.
                        const std::uint32_t raw =
                            p[0] | (p[1] << 8) | (static_cast<std::uint32_t>(p[2]) << 16);
                        return static_cast<float>(raw) * rangeFactor;
                    });
        break;
    case SampleEncoding::QX:
        BuildSingle(doc, *model, image, model->bytesPerSample,
                    [](const std::uint8_t* p, int j) { return S16(p + 2 * j) / 10.0f; });
        break;
    case SampleEncoding::B:
        // Humidity may be left out of the recording: the catalogue's size is for all
        // channels, each taking the same share.
        BuildSingle(doc, *model, image,
                    model->bytesPerSample / model->channels.channelCount * std::max(k, 1),
                    [](const std::uint8_t* p, int j) { return S16(p + 2 * j) / 10.0f; });
        break;
    case SampleEncoding::Segmented:
        BuildSegmented(doc, *model, image);
        break;
    }

    // The list has one text per entry left in m_segments, so it matches any cut made by
    // CutToBuilt.
    QStringList segmentTexts;
    const int dateFormat = doc.m_header.dateFormat();
    for (const Segment& segment : doc.m_segments)
        segmentTexts << FormatDateTime(segment.start.ToDateTime(), dateFormat);
    doc.m_saved = false;
    return segmentTexts;
}

} // namespace qdl
