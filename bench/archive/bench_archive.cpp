// Archiving a download of 5 000 000 samples x 4 channels into the SQLite index, against
// saving its data file in the same run (goal: at most 3x); then its history streamed, with
// the growth of resident memory while the rows go by (goal: it does not grow with them).
// Usage: bench_archive [samples] [folder]   (default: 5000000, a temporary folder)
#include "archiveindex.h"
#include "archiverows.h"
#include "datafile.h"
#include "processmemory.h"
#include "sampledoc.h"
#include "savecommand.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

using namespace qdl;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const auto samples = static_cast<std::uint32_t>(argc > 1 ? std::atol(argv[1]) : 5000000);
    QTemporaryDir temp;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temp.path();
    CDataloggerDoc doc =
        testing::MakeDoc(QStringLiteral("W4_00001"), 4, {{samples, 1, {2015, 3, 12, 14, 5, 33}}});

    auto t0 = Clock::now();
    const FileResult saved = SaveDataFile(doc, folder + QStringLiteral("/bench.AsmData"));
    const double save = Seconds(t0);
    if (!saved.ok) {
        std::fprintf(stderr, "save failed: %s\n", qPrintable(saved.message));
        return 1;
    }

    t0 = Clock::now();
    const FileResult both = SaveDataset(doc, folder + QStringLiteral("/bench"));
    const double saveBoth = Seconds(t0);
    if (!both.ok) {
        std::fprintf(stderr, "save failed: %s\n", qPrintable(both.message));
        return 1;
    }

    archive::ArchiveIndex index(archive::SqliteIn(folder));
    if (!index.Open()) {
        std::fprintf(stderr, "%s\n", qPrintable(index.Error()));
        return 1;
    }
    t0 = Clock::now();
    const bool added = index.Add({QStringLiteral("W4_00001"), 0, QStringLiteral("bench.AsmData"),
                                  QStringLiteral("bench"), archive::ContentHash(doc)},
                                 doc);
    const double archived = Seconds(t0);
    if (!added) {
        std::fprintf(stderr, "%s\n", qPrintable(index.Error()));
        return 1;
    }
    doc.ReleaseArrays();

    // The history: resident memory after the first chunk and at the end.
    long long afterFirst = -1;
    std::uint64_t rows = 0;
    t0 = Clock::now();
    index.History(QStringLiteral("W4_00001"), std::nullopt, std::nullopt,
                  [&](const archive::SampleRow&) {
                      if (++rows == archive::ArchiveIndex::kHistoryChunk)
                          afterFirst = ProcessMemory("VmRSS");
                      return true;
                  });
    const double history = Seconds(t0);
    const long long atEnd = ProcessMemory("VmRSS");

    std::printf("samples            %u x 4\n", samples);
    std::printf("save data file     %.2f s\n", save);
    std::printf("save (data file and text export, as the watch does) %.2f s\n", saveBoth);
    std::printf("archive to SQLite  %.2f s  (%.2fx the data file's save, %.2fx the watch's "
                "save; goal <= 3x)\n",
                archived, archived / save, archived / saveBoth);
    std::printf("history            %.2f s, %llu rows, %.0f rows/s\n", history,
                static_cast<unsigned long long>(rows), static_cast<double>(rows) / history);
    std::printf("resident memory    %.1f MB after the first chunk, %.1f MB at the end "
                "(growth %.1f MB)\n",
                static_cast<double>(afterFirst) / 1e6, static_cast<double>(atEnd) / 1e6,
                static_cast<double>(atEnd - afterFirst) / 1e6);
    return 0;
}
