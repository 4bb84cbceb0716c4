// A long recording for the graph benchmarks: four channels of slow waves with noise and a
// few spikes, deterministic.
#pragma once

#include "dataloggerdoc.h"

#include <cmath>
#include <cstdint>
#include <random>

namespace qdl::bench {

// Returns a deterministic sample for sample `i` and channel `c`. `t` advances by 1 every 20000
// samples. Channel `c` centres on 20 + 8c, with amplitude 5 + c and frequency 1 + 0.3c, so channel
// 2 swings 36 ± 7. Noise of ±0.3 is added from the caller's generator.
inline float BenchValue(std::size_t i, int c, std::mt19937& noise) {
    const double t = static_cast<double>(i) / 20000.0;
    std::uniform_real_distribution<float> jitter(-0.3f, 0.3f);
    float v = static_cast<float>(20.0 + 8.0 * c + (5.0 + c) * std::sin(t * (1.0 + 0.3 * c)));
    // The spike lands where `i` mod 99991 equals 1000c: channel 0 at 0, 99991, …, and channel 1 at
    // 1000, 100991, ….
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
    // Allocation comes after the header's sample and channel counts are set, since the arrays are
    // sized from them.
    doc.AllocateArrays();
    doc.SetDownloadGraphDefaults();
    doc.m_segments[0].sampleCount = samples;
    doc.m_segments[0].interval = 1;
    doc.m_segments[0].start = {2026, 3, 1, 0, 0, 0};
    // The fixed seed, together with drawing noise in sample-major order, gives the same values on
    // every run.
    std::mt19937 noise(42);
    std::array<Extremes, kRecordChannels> extremes{};
    for (int c = 0; c < channels; ++c) {
        doc.m_channelName[c] = QStringLiteral("T%1").arg(c + 1);
        doc.m_unitName[c][0] = QStringLiteral("\u00B0C");
        extremes[c] = {-1e9f, 0, 1e9f, 0};
    }
    for (std::uint32_t i = 0; i < samples; ++i)
        for (int c = 0; c < channels; ++c) {
            const float v = BenchValue(i, c, noise);
            doc.Value(i, c) = v;
            extremes[c].max = std::max(extremes[c].max, v);
            extremes[c].min = std::min(extremes[c].min, v);
        }
    for (int c = 0; c < channels; ++c)
        doc.m_segments[0].channels[c].extremes = extremes[c];
    return doc;
}

} // namespace qdl::bench
