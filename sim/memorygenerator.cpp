/*
 * Builds a model's memory image and the matching truth record from the configuration.
 * GenerateMemory first fixes the sample count: the configured count cut to the capacity, or zero
 * for an empty memory. Segmented models are split into several runs, each with its own header.
 * Every other model gets one run, and a per-encoding generator appends little-endian raw readings
 * to the image and their decoded values to truth.values, counting the special readings it writes.
 * All randomness comes from one Noise stream seeded by config.seed and drawn in a fixed order, so
 * the bytes depend only on the configuration.
 */
#include "memorygenerator.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace qdl::sim {
namespace {

// Seconds in a day, the period of the daily cycles.
constexpr double kDay = 86400.0;
// Readings per count for each photoprobe range, indexed by rangeCode & 3, so any range code picks
// one of the four.
constexpr float kRangeFactors[4] = {0.1f, 1.0f, 10.0f, 100.0f};

// Noise from the engine's raw output only: the standard distributions differ between
// standard libraries, and the same seed must give the same memory everywhere.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : m_engine(seed) {}
    // The engine's output is 32 bits wide, so dividing by 2^32 keeps the result below 1.
    double Uniform() { return static_cast<double>(m_engine()) / 4294967296.0; } // [0, 1)
    // Roughly normal, within +-amplitude.
    double Around(double amplitude) {
        // The sum of three uniforms has mean 1.5 and lies in [0, 3). Dividing by 1.5 and
        // subtracting 1 maps it to [-1, 1), peaked at 0; three draws of 0.5 give exactly 0.
        return amplitude * ((Uniform() + Uniform() + Uniform()) / 1.5 - 1.0);
    }
    bool Chance(double p) { return Uniform() < p; }
    // Both ends are inclusive because Uniform() < 1. Between(2, 15) yields one of 14 values.
    int Between(int lo, int hi) { return lo + static_cast<int>(Uniform() * (hi - lo + 1)); }

private:
    std::mt19937 m_engine;
};

// The result is +1 at peakAt and every period after it, and -1 half a period later; with a day's
// period and peakAt 15*3600 the peak falls at 15:00.
double Cycle(double seconds, double period, double peakAt) {
    return std::cos(2.0 * std::numbers::pi * (seconds - peakAt) / period);
}

// Office occupancy: 0 at night, a smooth hump from 8:00 to 18:00.
double Occupancy(double secondOfDay) {
    const double h = std::fmod(secondOfDay, kDay) / 3600.0;
    if (h < 8.0 || h > 18.0)
        return 0.0;
    const double s = std::sin(std::numbers::pi * (h - 8.0) / 10.0);
    // The square of the sine is 0 at 8:00 and 18:00 and 1 at 13:00.
    return s * s;
}

std::int16_t Tenths(double v) {
    // Rounds to tenths, so 21.34 gives 213. The clamp stops at -32767, which keeps ordinary
    // readings off -32768, the value kOpenThermocouple reserves.
    return static_cast<std::int16_t>(std::clamp(std::lround(v * 10.0), -32767L, 32767L));
}

// Low byte first: kOpen590Thermocouple (-3000, 0xF448) is written as 48 F4.
void Put16(std::vector<std::uint8_t>& out, std::int16_t v) {
    const auto u = static_cast<std::uint16_t>(v);
    out.push_back(static_cast<std::uint8_t>(u));
    out.push_back(static_cast<std::uint8_t>(u >> 8));
}

// The three low bytes go out low first, and any high byte is dropped.
void Put24(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 3; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The inverse of Tenths, so the truth holds exactly what a decoder of the stored raw value should
// show.
float Decoded(std::int16_t raw) {
    return static_cast<float>(raw) / 10.0f;
}

// Open-circuit runs: a probe comes loose now and then for a few readings.
class OpenRuns {
public:
    // Returns true while a run lasts. A new run reports its first reading at once and leaves
    // Between(2, 15) - 1 more, so runs span 2 to 15 readings.
    bool Next(Noise& noise, double startChance) {
        if (m_left > 0) {
            --m_left;
            return true;
        }
        if (noise.Chance(startChance)) {
            m_left = noise.Between(2, 15) - 1;
            return true;
        }
        return false;
    }

private:
    int m_left = 0;
};

// The date is ignored; only the clock time matters, so the cycles line up with the time of day.
int SecondOfDay(const DateTime& t) {
    return t.hour * 3600 + t.minute * 60 + t.second;
}

// Holds the output memory and the single noise stream that every generator shares.
struct Writer {
    GeneratedMemory& mem;
    Noise noise;

    // Appends one sample's decoded values in channel order.
    void Row(std::initializer_list<float> values) {
        for (float v : values)
            mem.truth.values.push_back(v);
    }
};

void GenerateK63(Writer& w, std::uint32_t n, double t0, double interval) {
    double drift = 0.0;
    for (std::uint32_t i = 0; i < n; ++i) {
        const double t = t0 + i * interval;
        const double occ = Occupancy(t);
        // A random walk, clamped to ±60 ppm, that moves the baseline slowly between samples.
        drift = std::clamp(drift + w.noise.Around(4.0), -60.0, 60.0);
        const auto ppm = static_cast<std::int16_t>(
            std::lround(430.0 + 650.0 * occ + drift + w.noise.Around(12.0)));
        const auto temp =
            Tenths(21.0 + 1.5 * Cycle(t, kDay, 15 * 3600.0) + 1.2 * occ + w.noise.Around(0.15));
        const auto rh = Tenths(
            std::clamp(46.0 - 6.0 * Cycle(t, kDay, 15 * 3600.0) + 4.0 * occ + w.noise.Around(0.8),
                       0.0, 100.0));
        Put16(w.mem.image, ppm);
        Put16(w.mem.image, temp);
        Put16(w.mem.image, rh);
        w.Row({static_cast<float>(ppm), Decoded(temp), Decoded(rh)});
    }
}

void GeneratePhotoprobe(Writer& w, std::uint32_t n, double t0, double interval, int rangeCode) {
    const float factor = kRangeFactors[rangeCode & 3];
    double cloud = 0.8;
    for (std::uint32_t i = 0; i < n; ++i) {
        const double h = std::fmod(t0 + i * interval, kDay) / 3600.0;
        cloud = std::clamp(cloud + w.noise.Around(0.05), 0.3, 1.0);
        const double sun = (h > 6.0 && h < 20.0)
                               ? std::pow(std::sin(std::numbers::pi * (h - 6.0) / 14.0), 1.5)
                               : 0.0;
        const double lux = 46000.0 * sun * cloud + 4.0 + w.noise.Around(2.0);
        // At 13:00 the sun term is 1, so a cloud factor of 0.8 gives about 36800. At range factor
        // 10 that is 3680 counts, but at factor 1 it exceeds 4000 and becomes an overload.
        auto counts = static_cast<std::uint32_t>(std::max(0L, std::lround(lux / factor)));
        // The sensor's range ends at 4000 counts; beyond it the reading is an overload.
        if (counts > 4000) {
            counts = kIlluminanceOverload;
            ++w.mem.truth.specialReadings;
        }
        Put24(w.mem.image, counts);
        w.Row({static_cast<float>(counts) * factor});
    }
}

void GenerateQX(Writer& w, std::uint32_t n, double t0, double interval,
                const LoggerConfig::UnpluggedProbe& unplugged) {
    OpenRuns tk2Open;
    for (std::uint32_t i = 0; i < n; ++i) {
        const double t = t0 + i * interval;
        // TK1 in a process bath cycling every two hours, TK2 in a fridge with defrosts.
        const auto tk1 = Tenths(65.0 + 8.0 * Cycle(t, 7200.0, 0.0) + w.noise.Around(0.3));
        // A defrost covers the first 1200 seconds of every six hours.
        const bool defrost = std::fmod(t, 6 * 3600.0) < 1200.0;
        std::int16_t tk2 = Tenths(4.0 + (defrost ? 7.0 : 0.0) + w.noise.Around(0.25));
        std::int16_t tk1Read = tk1;
        // Next is called first and on every sample, so the noise draws are the same whether or not
        // an unplugged probe is configured. Random open runs hit only TK2.
        if (tk2Open.Next(w.noise, 0.002) || unplugged.Covers(1, i)) {
            tk2 = kOpen590Thermocouple;
            ++w.mem.truth.specialReadings;
        }
        if (unplugged.Covers(0, i)) {
            tk1Read = kOpen590Thermocouple;
            ++w.mem.truth.specialReadings;
        }
        const auto air = Tenths(22.0 + 2.0 * Cycle(t, kDay, 15 * 3600.0) + w.noise.Around(0.2));
        const auto rh = Tenths(
            std::clamp(50.0 - 7.0 * Cycle(t, kDay, 15 * 3600.0) + w.noise.Around(1.0), 0.0, 100.0));
        // Each sample is stored as TK1, TK2, air, humidity, two bytes each.
        for (auto v : {tk1Read, tk2, air, rh})
            Put16(w.mem.image, v);
        w.Row({Decoded(tk1Read), Decoded(tk2), Decoded(air), Decoded(rh)});
    }
}

void Generate590B(Writer& w, std::uint32_t n, double t0, double interval, bool humidity) {
    int doorLeft = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        const double t = t0 + i * interval;
        // A cold room: compressor cycle, now and then an open door.
        if (doorLeft == 0 && w.noise.Chance(0.01))
            doorLeft = w.noise.Between(1, 5);
        const double door = doorLeft > 0 ? 3.5 : 0.0;
        doorLeft = std::max(doorLeft - 1, 0);
        const auto air = Tenths(5.0 + 1.2 * Cycle(t, 2400.0, 0.0) + door + w.noise.Around(0.15));
        Put16(w.mem.image, air);
        // The humidity channel exists only when recordHumidity is set, making a sample 4 bytes
        // instead of 2.
        if (humidity) {
            const auto rh = Tenths(std::clamp(76.0 - 2.0 * door + w.noise.Around(2.0), 0.0, 100.0));
            Put16(w.mem.image, rh);
            w.Row({Decoded(air), Decoded(rh)});
        } else {
            w.Row({Decoded(air)});
        }
    }
}

// One recording run of a W2/W4: the segment header, then the readings.
void GenerateSegment(Writer& w, const TruthSegment& seg, int channels,
                     std::array<OpenRuns, 4>& open) {
    auto& out = w.mem.image;
    // The header is two marker bytes, the 16-bit interval, then seconds, minutes, hours, day,
    // month and year minus 2000, one byte each. That makes 10 bytes, which GenerateMemory reserves
    // per segment.
    out.push_back(0xAA);
    out.push_back(0x56);
    Put16(out, static_cast<std::int16_t>(seg.interval));
    for (int v : {seg.start.second, seg.start.minute, seg.start.hour, seg.start.day,
                  seg.start.month, seg.start.year - 2000})
        out.push_back(static_cast<std::uint8_t>(v));
    const double t0 = SecondOfDay(seg.start);
    for (std::uint32_t i = 0; i < seg.sampleCount; ++i) {
        const double t = t0 + i * static_cast<double>(seg.interval);
        const double base[4] = {
            180.0 + 40.0 * Cycle(t, 3 * 3600.0, 0.0), 25.0 + 2.0 * Cycle(t, kDay, 15 * 3600.0),
            85.0 + 3.0 * Cycle(t, 1800.0, 0.0), -18.0 + 1.5 * Cycle(t, 5400.0, 0.0)};
        for (int c = 0; c < channels; ++c) {
            std::int16_t raw = Tenths(base[c] + w.noise.Around(0.4));
            // The OpenRuns are passed in per channel and shared by all runs, so an open circuit
            // can carry over into the next segment.
            if (open[static_cast<std::size_t>(c)].Next(w.noise, 0.003)) {
                raw = kOpenThermocouple;
                ++w.mem.truth.specialReadings;
            }
            Put16(out, raw);
            // An open reading enters the truth as -3276.8, outside the range of real readings.
            w.mem.truth.values.push_back(Decoded(raw));
        }
    }
}

void GenerateSegmented(Writer& w, const LoggerConfig& config, std::uint32_t n, int channels) {
    // The run count is config.segments, at least 1, and at most n so that each run gets a sample.
    // Asking for 5 runs with n 3 gives 3 runs; asking for 0 gives 1.
    const int count = static_cast<int>(
        std::clamp<std::uint32_t>(static_cast<std::uint32_t>(std::max(config.segments, 1)), 1u, n));
    std::vector<int> weights;
    int sum = 0;
    for (int s = 0; s < count; ++s) {
        weights.push_back(w.noise.Between(1, 4));
        sum += weights.back();
    }
    static constexpr std::uint16_t kIntervals[] = {1, 2, 5, 10, 30, 60};
    DateTime start = config.start;
    std::uint32_t given = 0;
    std::array<OpenRuns, 4> open;
    for (int s = 0; s < count; ++s) {
        TruthSegment seg;
        seg.start = start;
        // Only the first run uses the configured interval; the later ones draw one from the table.
        seg.interval = s == 0 ? config.interval : kIntervals[w.noise.Between(0, 5)];
        // Every run holds at least one reading; the last takes what is left.
        const std::uint32_t left = n - given - static_cast<std::uint32_t>(count - s - 1);
        // Shares follow the weights. With weights 1, 2, 1 and n 10, the runs get 2, 5 and then the
        // 3 left over.
        const auto share = static_cast<std::uint32_t>(std::uint64_t{n} *
                                                      weights[static_cast<std::size_t>(s)] / sum);
        seg.sampleCount = s + 1 == count ? n - given : std::clamp(share, 1u, left);
        given += seg.sampleCount;
        w.mem.truth.segments.push_back(seg);
        GenerateSegment(w, seg, channels, open);
        // The next run starts some hours after this one ended, on a full minute.
        const std::int64_t length = std::int64_t{seg.interval} * seg.sampleCount;
        // Subtracting the start's seconds and length % 60 makes the next start land on second 0. A
        // run at 10:00:20 of 37 samples at 5 s (185 s), with a 2-hour gap, advances by 185 + 7180
        // - 5 = 7360 s, to 12:03:00.
        const std::int64_t gap = 3600LL * w.noise.Between(1, 72) - start.second;
        start = AddSecondsLocal(start, length + gap - length % 60);
    }
}

} // namespace

GeneratedMemory GenerateMemory(const ModelInfo& model, const LoggerConfig& config) {
    GeneratedMemory mem;
    MemoryTruth& truth = mem.truth;
    truth.channelCount = RecordedChannels(model, config);
    // A count above the capacity is silently cut, not refused.
    const std::uint32_t n =
        config.empty ? 0 : std::min(config.sampleCount, CapacityOf(model, config));
    // An empty memory returns with no segments and no values; only channelCount is set.
    if (n == 0)
        return mem;
    truth.sampleCount = n;
    // Reserves the sample bytes plus 10 header bytes per segment, which covers the segmented
    // layout.
    mem.image.reserve(static_cast<std::size_t>(n) *
                          static_cast<std::size_t>(SampleBytes(model, config)) +
                      10u * static_cast<std::size_t>(std::max(config.segments, 1)));
    truth.values.reserve(static_cast<std::size_t>(n) *
                         static_cast<std::size_t>(truth.channelCount));
    Writer w{mem, Noise(config.seed)};

    if (model.encoding == SampleEncoding::Segmented) {
        GenerateSegmented(w, config, n, truth.channelCount);
        return mem;
    }
    const std::uint32_t f = EffectiveMemoryPosition(model, config);
    TruthSegment seg;
    // The single run's first sample is timed f intervals after config.start; with interval 60 and
    // f 10, that is 600 s later.
    seg.start = AddSecondsLocal(config.start, std::int64_t{config.interval} * f);
    seg.interval = config.interval;
    seg.sampleCount = n;
    truth.segments.push_back(seg);
    const double t0 = SecondOfDay(seg.start);
    const double interval = config.interval;
    switch (model.encoding) {
    case SampleEncoding::K63:
        GenerateK63(w, n, t0, interval);
        break;
    case SampleEncoding::Photoprobe:
        GeneratePhotoprobe(w, n, t0, interval, config.rangeCode);
        break;
    case SampleEncoding::QX:
        GenerateQX(w, n, t0, interval, config.unplugged);
        break;
    case SampleEncoding::B:
        Generate590B(w, n, t0, interval, config.recordHumidity);
        break;
    // Segmented memories returned earlier; the case only keeps the switch covering every encoding.
    case SampleEncoding::Segmented:
        break;
    }
    return mem;
}

} // namespace qdl::sim
