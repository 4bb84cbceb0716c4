// Dataset building against a baseline that only reads and sums the same 16-bit values.
// Prints samples per second and the ratio to the baseline (goal: at most 3).
#include "datasetbuilder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <random>

namespace {

using namespace qdl;

// One benchmark input: the raw memory image handed to BuildDataset, the instrument record and
// logger header that describe it, and the sample count used for the samples-per-second counters
// and the printed rate.
struct Case {
    const char* name;
    std::vector<std::uint8_t> image;
    InstrumentRecord record;
    LoggerHeader header;
    std::uint64_t samples;
};

// Builds a record for the given model code with a fixed serial number, then lets FillOnOpening
// complete it as when a record is opened.
InstrumentRecord Record(const char* code) {
    InstrumentRecord r;
    r.modelCode = QString::fromLatin1(code);
    r.serialNumber = "1";
    FillOnOpening(r);
    return r;
}

Case Full590B() {
    Case c{"590B 260096 samples, 1 channel", {}, Record("590B"), {}, 260096};
    std::mt19937 rng(1);
    // Two bytes per sample on one channel: 260096 samples give 520192 random bytes, and the fixed
    // seed makes every run get the same image.
    c.image.resize(2 * c.samples);
    for (auto& b : c.image)
        b = static_cast<std::uint8_t>(rng());
    c.header.setChannelCount(1);
    c.header.setSampleCount(static_cast<std::uint32_t>(c.samples));
    c.header.setSegmentCount(1);
    c.header.setInterval(60);
    return c;
}

Case SyntheticW4() {
    const std::uint64_t samples = 5000000;
    const int segments = 50;
    Case c{"W4 5000000 samples, 50 segments", {}, Record("W4"), {}, samples};
    std::mt19937 rng(2);
    // Four channels of two bytes each plus a 10-byte prefix per segment: 5000000 × 8 + 50 × 10 =
    // 40000500 bytes, so the loop never reallocates.
    c.image.reserve(samples * 8 + segments * 10);
    for (int s = 0; s < segments; ++s) {
        c.image.insert(c.image.end(), {0xAA, 0x56, 10, 0, 0, 0, 12, 1, 6, 20});
        // Each segment holds samples / segments = 100000 samples of four channels, written low
        // byte first.
        for (std::uint64_t i = 0; i < samples / segments; ++i)
            for (int ch = 0; ch < 4; ++ch) {
                // Values stay between 200 and 299.
                const auto v = static_cast<std::uint16_t>(200 + rng() % 100);
                c.image.push_back(static_cast<std::uint8_t>(v));
                c.image.push_back(static_cast<std::uint8_t>(v >> 8));
            }
    }
    c.header.setChannelCount(4);
    c.header.setSampleCount(static_cast<std::uint32_t>(samples));
    c.header.setSegmentCount(segments);
    return c;
}

// Reads every 16-bit value of the image once and sums it.
void Baseline(benchmark::State& state, const Case* c) {
    for (auto _ : state) {
        std::int64_t sum = 0;
        const std::uint8_t* p = c->image.data();
        // The `i + 1 < size` test stops before a trailing odd byte, so the second read never
        // passes the end.
        for (std::size_t i = 0; i + 1 < c->image.size(); i += 2)
            sum += static_cast<std::int16_t>(p[i] | (p[i + 1] << 8));
        benchmark::DoNotOptimize(sum);
    }
    // An iteration-invariant rate multiplies `samples` by the iteration count and divides by the
    // elapsed time, giving samples per second.
    state.counters["samples/s"] = benchmark::Counter(static_cast<double>(c->samples),
                                                     benchmark::Counter::kIsIterationInvariantRate);
}

void Build(benchmark::State& state, const Case* c) {
    // One document is refilled by every iteration, so the build is timed without constructing a
    // fresh document each time.
    CDataloggerDoc doc;
    for (auto _ : state) {
        auto texts = BuildDataset(doc, c->record, c->header, c->image, 1.0f);
        benchmark::DoNotOptimize(texts);
    }
    state.counters["samples/s"] = benchmark::Counter(static_cast<double>(c->samples),
                                                     benchmark::Counter::kIsIterationInvariantRate);
}

// Returns the fastest of 7 runs in seconds. `fn` is only compared with Baseline to pick the branch
// and is never called.
double SecondsPerRun(void (*fn)(benchmark::State&, const Case*), const Case& c) {
    // A small timing of our own, so the ratio is printed from one run.
    using clock = std::chrono::steady_clock;
    double best = 1e9;
    CDataloggerDoc doc; // refilled in place, as a second download from a logger is
    for (int rep = 0; rep < 7; ++rep) {
        const auto t0 = clock::now();
        if (fn == Baseline) {
            std::int64_t sum = 0;
            for (std::size_t i = 0; i + 1 < c.image.size(); i += 2)
                sum += static_cast<std::int16_t>(c.image[i] | (c.image[i + 1] << 8));
            benchmark::DoNotOptimize(sum);
        } else {
            auto texts = BuildDataset(doc, c.record, c.header, c.image, 1.0f);
            benchmark::DoNotOptimize(texts);
        }
        best = std::min(best, std::chrono::duration<double>(clock::now() - t0).count());
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    // Static because each registration keeps a pointer to its Case, which must stay valid until
    // the benchmarks have run.
    static const Case cases[] = {Full590B(), SyntheticW4()};
    for (const auto& c : cases) {
        benchmark::RegisterBenchmark((std::string("baseline/") + c.name).c_str(), Baseline, &c)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BuildDataset/") + c.name).c_str(), Build, &c)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nBuildDataset against the read-and-sum baseline (goal: ratio at most 3)\n");
    for (const auto& c : cases) {
        // Times both sides again after the library run, so one ratio comes from a single pair of
        // measurements. A baseline of 0.2 ms and a build of 0.5 ms print a ratio of 2.50.
        const double base = SecondsPerRun(Baseline, c);
        const double build = SecondsPerRun(Build, c);
        std::printf("%-34s %12.0f samples/s  ratio %.2f\n", c.name,
                    static_cast<double>(c.samples) / build, build / base);
    }
    return 0;
}
