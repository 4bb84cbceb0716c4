// Full-memory downloads from an emulated logger over the real port and event loop.
//
// Paced: the emulator answers at the model's line speed. The protocol's floor is the
// line time of every answer and request byte (10 bits a byte) plus the 10 ms pause before
// every block request and after the last block; "ratio" is the wall time over that floor
// (goal: at most 1.05).
//
// Unpaced: the CPU time of the download per block; "main_cpu_ms_per_block" is the event
// loop's thread (session, timers; the dataset build apart as "build_cpu_ms"),
// "process_cpu_ms_per_block" (everything, the build included) adds the
// port's reader and the emulator's thread (goal for the program: under 0.2 ms for a
// 2048-byte block).
#include "e2erig.h"

#include <benchmark/benchmark.h>
#include <ctime>

namespace qdl::testing {
namespace {

using namespace std::chrono_literals;

double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

sim::LoggerConfig FullMemory(const char* model) {
    sim::LoggerConfig c;
    c.modelCode = QString::fromLatin1(model);
    c.sampleCount = 0xFFFFFF; // cut to the capacity
    return c;
}

struct Shape {
    std::size_t image = 0;
    std::size_t header = 0;
    std::size_t blockSize = 0;
    std::size_t blocks = 0;
};

Shape ShapeOf(E2eRig& rig) {
    Shape s;
    rig.runner->WithEmulator([&s](sim::LoggerEmulator& e) {
        s.image = e.Image().size();
        s.header = e.HeaderAnswerBytes().size();
        s.blockSize = e.BlockSize();
    });
    s.blocks = s.blockSize ? (s.image + s.blockSize - 1) / s.blockSize : 0;
    return s;
}

void PacedFullMemory(benchmark::State& state, const char* model) {
    for (auto _ : state) {
        E2eRig rig;
        const QString error = rig.Start(FullMemory(model));
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        rig.runner->WithEmulator([](sim::LoggerEmulator& e) { e.Faults().SetPacing(true); });
        const auto t0 = std::chrono::steady_clock::now();
        const auto outcome = rig.Download(900s);
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - t0;
        if (outcome != DownloadOutcome::Ok) {
            state.SkipWithError("download did not finish");
            return;
        }
        const Shape s = ShapeOf(rig);
        const ModelInfo& info = *rig.record.Model();
        const double lineBytes = static_cast<double>(4 + s.header + s.image) +
                                 static_cast<double>((1 + s.blocks) * info.frameLength);
        const double floor = lineBytes * 10.0 / info.lineSpeed + 0.010 * (s.blocks + 1);
        state.SetIterationTime(wall.count());
        state.counters["ratio"] = wall.count() / floor;
        state.counters["floor_s"] = floor;
        state.counters["blocks"] = static_cast<double>(s.blocks);
        state.counters["image_bytes"] = static_cast<double>(s.image);
    }
}

void UnpacedCpuPerBlock(benchmark::State& state, const char* model) {
    for (auto _ : state) {
        E2eRig rig;
        const QString error = rig.Start(FullMemory(model));
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        // The dataset build at the end is counted apart: it is per download, not per block.
        double mainAtClaim = 0;
        auto fill = rig.documents.onEnded;
        rig.documents.onEnded = [&](const DownloadResult& result) {
            mainAtClaim = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
            fill(result);
        };
        const double main0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        const double process0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const auto t0 = std::chrono::steady_clock::now();
        const auto outcome = rig.Download(900s);
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - t0;
        const double mainCpu = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - main0;
        const double processCpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process0;
        if (outcome != DownloadOutcome::Ok) {
            state.SkipWithError("download did not finish");
            return;
        }
        const Shape s = ShapeOf(rig);
        state.SetIterationTime(wall.count());
        state.counters["block_bytes"] = static_cast<double>(s.blockSize);
        state.counters["blocks"] = static_cast<double>(s.blocks);
        state.counters["main_cpu_ms_per_block"] =
            1000.0 * (mainAtClaim - main0) / static_cast<double>(s.blocks);
        state.counters["build_cpu_ms"] = 1000.0 * (main0 + mainCpu - mainAtClaim);
        state.counters["process_cpu_ms_per_block"] =
            1000.0 * processCpu / static_cast<double>(s.blocks);
    }
}

} // namespace
} // namespace qdl::testing

using qdl::testing::PacedFullMemory;
using qdl::testing::UnpacedCpuPerBlock;

#define QDL_DOWNLOAD_BENCH(fn, name, code)                                                         \
    BENCHMARK_CAPTURE(fn, name, code)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond)

QDL_DOWNLOAD_BENCH(UnpacedCpuPerBlock, QX_2048, "590QX");
QDL_DOWNLOAD_BENCH(UnpacedCpuPerBlock, K63_1024, "K63");
QDL_DOWNLOAD_BENCH(PacedFullMemory, K63, "K63");
QDL_DOWNLOAD_BENCH(PacedFullMemory, W2, "W2");
QDL_DOWNLOAD_BENCH(PacedFullMemory, W4, "W4");
QDL_DOWNLOAD_BENCH(PacedFullMemory, PHOTOPROBE, "PHOTOPROBE");
QDL_DOWNLOAD_BENCH(PacedFullMemory, 590QX, "590QX");
QDL_DOWNLOAD_BENCH(PacedFullMemory, V7260, "V7260");
QDL_DOWNLOAD_BENCH(PacedFullMemory, 590B, "590B");

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
