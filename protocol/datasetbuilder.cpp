#include "datasetbuilder.h"

#include "localtime.h"

#include <algorithm>

namespace qdl {
namespace {

inline std::int16_t S16(const std::uint8_t* p) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

void CopyChannels(CDataloggerDoc& doc, const InstrumentRecord& r, int channels) {
    for (int j = 0; j < kRecordChannels; ++j) {
        const bool used = j < channels;
        doc.m_channelName[j] = used ? r.channelName[j] : QString();
        for (int u = 0; u < kRecordUnits; ++u)
            doc.m_unitName[j][u] = used ? r.unitName[j][u] : QString();
        doc.m_unitIndex[j] = used ? r.unitIndex[j] : 0;
        doc.m_axisOf[j] = used ? r.axisOf[j] : 0;
        doc.m_alarmEnabled[j] =
            used ? std::array<std::uint32_t, 2>{static_cast<std::uint32_t>(r.alarmEnabled[j][0]),
                                                static_cast<std::uint32_t>(r.alarmEnabled[j][1])}
                 : std::array<std::uint32_t, 2>{0, 0};
    }
}

// Samples stored back to back; statistics over all of them.
template <typename Decode>
void BuildSingle(CDataloggerDoc& doc, std::span<const std::uint8_t> image, int bytesPerSample,
                 Decode decode) {
    const int k = doc.ChannelCount();
    const std::uint32_t n = static_cast<std::uint32_t>(std::min<std::uint64_t>(
        doc.SampleCount(), image.size() / static_cast<std::size_t>(bytesPerSample)));
    doc.m_header.setSampleCount(n);
    doc.AllocateArrays();

    float maxV[kRecordChannels], minV[kRecordChannels], sum[kRecordChannels];
    std::uint32_t maxI[kRecordChannels] = {}, minI[kRecordChannels] = {};
    std::fill_n(maxV, kRecordChannels, -1000.0f);
    std::fill_n(minV, kRecordChannels, 5000000.0f);
    std::fill_n(sum, kRecordChannels, 0.0f);

    float* out = doc.m_values.data();
    const std::uint8_t* p = image.data();
    for (std::uint32_t i = 0; i < n; ++i, p += bytesPerSample) {
        for (int j = 0; j < k; ++j) {
            const float v = decode(p, j);
            *out++ = v;
            if (v > maxV[j]) {
                maxV[j] = v;
                maxI[j] = i;
            }
            if (v < minV[j]) {
                minV[j] = v;
                minI[j] = i;
            }
            sum[j] += v;
        }
    }
    for (int j = 0; j < k; ++j) {
        doc.m_maxValue[j] = maxV[j];
        doc.m_minValue[j] = minV[j];
        doc.m_avgValue[j] = n ? sum[j] / static_cast<float>(n) : 0.0f;
        doc.m_maxIndex[j] = maxI[j];
        doc.m_minIndex[j] = minI[j];
        doc.m_segMax[j] = maxV[j];
        doc.m_segMin[j] = minV[j];
        doc.m_segAvg[j] = doc.m_avgValue[j];
        doc.m_segMaxIndex[j] = maxI[j];
        doc.m_segMinIndex[j] = minI[j];
    }
    const LoggerHeader& h = doc.m_header;
    doc.m_segYear[0] = h.startYear();
    doc.m_segMonth[0] = h.startMonth();
    doc.m_segDay[0] = h.startDay();
    doc.m_segHour[0] = h.startHour();
    doc.m_segMinute[0] = h.startMinute();
    doc.m_segSecond[0] = h.startSecond();
    doc.m_segSampleCount[0] = n;
    doc.m_segInterval[0] = h.interval();
}

// W2/W4: segments, each opened by 0xAA 0x56 and a 10-byte header, then samples.
void BuildSegmented(CDataloggerDoc& doc, std::span<const std::uint8_t> image) {
    const int k = doc.ChannelCount();
    const std::size_t sampleBytes = 2u * static_cast<std::size_t>(k);
    const std::uint32_t maxSamples = doc.SampleCount();
    const std::uint32_t maxSegments = doc.SegmentCount();
    doc.AllocateArrays();
    for (std::uint32_t s = 0; s < maxSegments; ++s)
        for (int j = 0; j < k; ++j) {
            doc.m_segMax[CDataloggerDoc::StatIndex(s, j)] = -1000.0f;
            doc.m_segMin[CDataloggerDoc::StatIndex(s, j)] = 20000.0f;
        }
    std::vector<float> sum(static_cast<std::size_t>(maxSegments) * kRecordChannels, 0.0f);

    std::uint32_t s = 0; // segment headers met
    std::uint32_t g = 0; // samples stored
    std::size_t pos = 0;
    const std::size_t size = image.size();
    const std::uint8_t* b = image.data();
    while (pos < size) {
        if (pos + 1 < size && b[pos] == 0xAA && b[pos + 1] == 0x56) {
            if (pos + 10 > size)
                break; // a cut-off segment header ends the image
            if (s < maxSegments) {
                const std::uint8_t* h = b + pos;
                doc.m_segInterval[s] = static_cast<std::uint16_t>(h[2] | (h[3] << 8));
                doc.m_segSecond[s] = h[4] > 59 ? 0 : h[4];
                doc.m_segMinute[s] = h[5] > 59 ? 0 : h[5];
                doc.m_segHour[s] = h[6] > 23 ? 0 : h[6];
                doc.m_segDay[s] = h[7] > 31 ? 1 : h[7];
                doc.m_segMonth[s] = h[8] > 12 ? 1 : h[8];
                doc.m_segYear[s] = static_cast<std::uint16_t>(2000 + h[9]);
            }
            ++s;
            pos += 10;
            continue;
        }
        if (pos + sampleBytes > size)
            break; // a partial sample at the end
        const std::uint32_t seg = s - 1;
        if (s > 0 && seg < maxSegments && g < maxSamples) {
            for (int j = 0; j < k; ++j) {
                const float v = static_cast<float>(S16(b + pos + 2 * j)) / 10.0f;
                doc.Value(g, j) = v;
                const std::size_t at = CDataloggerDoc::StatIndex(seg, j);
                if (v > -1000.0f && v < 5000.0f) {
                    if (v > doc.m_segMax[at]) {
                        doc.m_segMax[at] = v;
                        doc.m_segMaxIndex[at] = g;
                    }
                    if (v < doc.m_segMin[at]) {
                        doc.m_segMin[at] = v;
                        doc.m_segMinIndex[at] = g;
                    }
                }
                sum[at] += v;
            }
            ++g;
            ++doc.m_segSampleCount[seg];
        }
        pos += sampleBytes;
    }
    const std::uint32_t segments = std::min(s, maxSegments);
    for (std::uint32_t t = 0; t < segments; ++t)
        for (int j = 0; j < k; ++j) {
            const std::size_t at = CDataloggerDoc::StatIndex(t, j);
            doc.m_segAvg[at] = doc.m_segSampleCount[t]
                                   ? sum[at] / static_cast<float>(doc.m_segSampleCount[t])
                                   : 0.0f;
        }
    // Keep the counts consistent with what the image really held.
    if (g < maxSamples || segments < maxSegments) {
        doc.m_header.setSampleCount(g);
        doc.m_header.setSegmentCount(segments);
        doc.m_values.resize(static_cast<std::size_t>(g) * static_cast<std::size_t>(k));
        auto cut = [&](auto& v, std::size_t n) { v.resize(n); };
        cut(doc.m_segSampleCount, segments);
        cut(doc.m_segInterval, segments);
        cut(doc.m_segYear, segments);
        for (auto* v :
             {&doc.m_segMonth, &doc.m_segDay, &doc.m_segHour, &doc.m_segMinute, &doc.m_segSecond})
            cut(*v, segments);
        for (auto* v : {&doc.m_segMax, &doc.m_segMin, &doc.m_segAvg})
            cut(*v, static_cast<std::size_t>(segments) * kRecordChannels);
        for (auto* v : {&doc.m_segMaxIndex, &doc.m_segMinIndex})
            cut(*v, static_cast<std::size_t>(segments) * kRecordChannels);
    }
    // The first segment's interval and start stand in the header too.
    if (segments > 0) {
        LoggerHeader& h = doc.m_header;
        h.setInterval(static_cast<std::uint16_t>(doc.m_segInterval[0]));
        h.setStartYear(doc.m_segYear[0]);
        h.setStartMonth(doc.m_segMonth[0]);
        h.setStartDay(doc.m_segDay[0]);
        h.setStartHour(doc.m_segHour[0]);
        h.setStartMinute(doc.m_segMinute[0]);
        h.setStartSecond(doc.m_segSecond[0]);
    }
    doc.m_maxValue = doc.m_minValue = doc.m_avgValue = {};
    doc.m_maxIndex = doc.m_minIndex = {};
}

} // namespace

QStringList BuildDataset(CDataloggerDoc& doc, const InstrumentRecord& r, const LoggerHeader& header,
                         std::span<const std::uint8_t> image, float rangeFactor) {
    const ModelInfo* model = r.Model();
    doc.ReleaseArrays();
    doc.m_instrumentName = r.InstrumentName();
    doc.m_header = header;
    if (!model)
        return {};
    const int k = std::clamp<int>(header.channelCount(), 0, kRecordChannels);
    doc.m_header.setChannelCount(static_cast<std::uint8_t>(k));
    CopyChannels(doc, r, k);
    doc.m_resolution = model->encoding == SampleEncoding::Photoprobe ? rangeFactor : 1.0f;
    if (model->encoding != SampleEncoding::Segmented)
        doc.m_header.setSegmentCount(1);

    switch (model->encoding) {
    case SampleEncoding::K63:
        BuildSingle(doc, image, 6, [](const std::uint8_t* p, int j) {
            const float raw = S16(p + 2 * j);
            return j > 0 ? raw / 10.0f : raw;
        });
        break;
    case SampleEncoding::Photoprobe:
        BuildSingle(doc, image, 3, [rangeFactor](const std::uint8_t* p, int) {
            const std::uint32_t raw = p[0] | (p[1] << 8) | (static_cast<std::uint32_t>(p[2]) << 16);
            return static_cast<float>(raw) * rangeFactor;
        });
        break;
    case SampleEncoding::QX:
        BuildSingle(doc, image, 8,
                    [](const std::uint8_t* p, int j) { return S16(p + 2 * j) / 10.0f; });
        break;
    case SampleEncoding::B:
        BuildSingle(doc, image, 2 * std::max(k, 1),
                    [](const std::uint8_t* p, int j) { return S16(p + 2 * j) / 10.0f; });
        break;
    case SampleEncoding::Segmented:
        BuildSegmented(doc, image);
        break;
    }

    QStringList segmentTexts;
    const int dateFormat = doc.m_header.dateFormat();
    for (std::size_t s = 0; s < doc.m_segSampleCount.size(); ++s)
        segmentTexts << FormatDateTime({doc.m_segYear[s], doc.m_segMonth[s], doc.m_segDay[s],
                                        doc.m_segHour[s], doc.m_segMinute[s], doc.m_segSecond[s]},
                                       dateFormat);
    doc.m_currentSegment = 0;
    doc.ComputeAxisRanges();
    doc.SpanCurrentSegment();
    doc.m_saved = false;
    doc.ResetZoom();
    return segmentTexts;
}

} // namespace qdl
