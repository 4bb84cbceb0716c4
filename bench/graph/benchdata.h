// A long recording for the graph benchmarks: four channels of slow waves with noise and a
// few spikes, deterministic.
#pragma once

#include "dataloggerdoc.h"

#include <cmath>
#include <cstdint>
#include <random>

namespace qdl::bench {

inline float BenchValue(std::size_t i, int c, std::mt19937& noise) {
    const double t = static_cast<double>(i) / 20000.0;
    std::uniform_real_distribution<float> jitter(-0.3f, 0.3f);
    float v = static_cast<float>(20.0 + 8.0 * c + (5.0 + c) * std::sin(t * (1.0 + 0.3 * c)));
    if (i % 99991 == static_cast<std::size_t>(c) * 1000)
        v += 40.0f; // a spike now and then: the thinning must keep it
    return v + jitter(noise);
}

inline CDataloggerDoc BenchDoc(std::uint32_t samples, int channels) {
    CDataloggerDoc doc;
    doc.SetInstrument(QStringLiteral("W4_00042"));
    LoggerHeader& h = doc.m_header;
    h.setSampleCount(samples);
    h.setSegmentCount(1);
    h.setChannelCount(static_cast<std::uint8_t>(channels));
    h.setInterval(1);
    h.setStartYear(2026);
    h.setStartMonth(3);
    h.setStartDay(1);
    doc.AllocateArrays();
    doc.SetDownloadGraphDefaults();
    doc.m_segSampleCount[0] = samples;
    doc.m_segInterval[0] = 1;
    doc.m_segYear[0] = 2026;
    doc.m_segMonth[0] = 3;
    doc.m_segDay[0] = 1;
    std::mt19937 noise(42);
    for (int c = 0; c < channels; ++c) {
        doc.m_channelName[c] = QStringLiteral("T%1").arg(c + 1);
        doc.m_unitName[c][0] = QStringLiteral("\u00B0C");
        doc.m_segMax[c] = -1e9f;
        doc.m_segMin[c] = 1e9f;
    }
    for (std::uint32_t i = 0; i < samples; ++i)
        for (int c = 0; c < channels; ++c) {
            const float v = BenchValue(i, c, noise);
            doc.Value(i, c) = v;
            doc.m_segMax[c] = std::max(doc.m_segMax[c], v);
            doc.m_segMin[c] = std::min(doc.m_segMin[c], v);
        }
    doc.ComputeAxisRanges();
    return doc;
}

} // namespace qdl::bench
