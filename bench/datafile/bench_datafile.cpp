// Data file save and load and the two exports, measured against writing the same number of
// bytes from memory with one fwrite in the same run. Prints MB/s and the ratios; the goals
// are save and load within 2x the baseline, the text export within 4x.
// Usage: bench_datafile [folder]   (default: a temporary folder)
#include "datafile.h"
#include "sampledoc.h"
#include "savecommand.h"

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <functional>
#include <unistd.h>

using namespace qdl;
using Clock = std::chrono::steady_clock;

namespace {

// Best of a few runs, in seconds.
double Best(const std::function<void()>& run, int repeats = 3) {
    double best = 1e30;
    for (int i = 0; i < repeats; ++i) {
        const auto t0 = Clock::now();
        run();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    return best;
}

double Baseline(const QString& path, std::size_t bytes, bool sync) {
    std::vector<char> data(bytes, 'x');
    return Best([&] {
        std::FILE* f = std::fopen(path.toLocal8Bit().constData(), "wb");
        if (!f)
            return;
        std::fwrite(data.data(), 1, data.size(), f);
        if (sync) {
            std::fflush(f);
            fsync(fileno(f));
        }
        std::fclose(f);
    });
}

void Report(const char* what, std::size_t bytes, double seconds, double base, double baseSync) {
    const double mb = static_cast<double>(bytes) / 1e6;
    std::printf("%-34s %9.1f MB %8.1f MB/s  x%5.2f of fwrite  x%5.2f of fwrite+fsync\n", what, mb,
                mb / seconds, seconds / base, seconds / baseSync);
}

std::size_t SizeOf(const QString& path) {
    return static_cast<std::size_t>(QFile(path).size());
}

void DataFile(const char* name, const CDataloggerDoc& original, const QString& dir) {
    CDataloggerDoc doc = original;
    const QString path = dir + QStringLiteral("/bench.AsmData");
    const double save = Best([&] { SaveDataFile(doc, path); });
    const std::size_t bytes = SizeOf(path);
    CDataloggerDoc loaded;
    const double load = Best([&] {
        if (!LoadDataFile(path, loaded).ok)
            std::printf("load failed\n");
    });
    const QString basePath = dir + QStringLiteral("/baseline.bin");
    const double base = Baseline(basePath, bytes, false);
    const double baseSync = Baseline(basePath, bytes, true);
    Report((std::string(name) + " save").c_str(), bytes, save, base, baseSync);
    Report((std::string(name) + " load").c_str(), bytes, load, base, baseSync);
    // What any loader pays at least here: fresh memory for the samples, filled by one read.
    const double floor = Best([&] {
        std::vector<float> into(bytes / 4);
        std::FILE* f = std::fopen(path.toLocal8Bit().constData(), "rb");
        if (f) {
            if (std::fread(into.data(), 1, bytes / 4 * 4, f) == 0)
                std::printf("read failed\n");
            std::fclose(f);
        }
    });
    std::printf("%-34s x%5.2f of a fresh buffer filled by one fread\n",
                (std::string(name) + " load").c_str(), load / floor);
}

void Export(const char* name, const CDataloggerDoc& doc, const QString& dir,
            FileResult (*write)(const CDataloggerDoc&, const FilePath&)) {
    const QString path = dir + QStringLiteral("/bench.export");
    const double seconds = Best([&] { write(doc, path); });
    const std::size_t bytes = SizeOf(path);
    const QString basePath = dir + QStringLiteral("/baseline.bin");
    Report(name, bytes, seconds, Baseline(basePath, bytes, false), Baseline(basePath, bytes, true));
}

} // namespace

int main(int argc, char** argv) {
    setenv("TZ", "Europe/Berlin", 1);
    QTemporaryDir temp;
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temp.path();
    const CDataloggerDoc small = testing::MakeDoc(QStringLiteral("590B_1"), 2, {{260096, 10}});
    DataFile("260096 x 2 data file", small, dir);
    Export("260096 x 2 text export", small, dir, &SaveTextExport);
    Export("260096 x 2 CSV export", small, dir, &SaveCsvExport);
    const CDataloggerDoc large = testing::MakeDoc(QStringLiteral("W4_1"), 4, {{5000000, 1}});
    DataFile("5000000 x 4 data file", large, dir);
    return 0;
}
