// Archiving a download of 5 000 000 samples x 4 channels into the SQLite index, against
// saving its data file in the same run (goal: at most 3x); then its history streamed, with
// the growth of resident memory while the rows go by (goal: it does not grow with them).
// The floor beside it: the same number of rows with the same columns and key written by bare
// sqlite3 calls into a fresh table (no Qt, no conversions), so the archive's figure can be
// read as what SQLite itself costs plus what we add.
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
#include <memory>
#include <sqlite3.h>

using namespace qdl;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Rows of 16 columns under the samples table's key into a fresh database, one transaction,
// with the index's pragmas; with timeIndex also the history's index on time. Seconds, or -1.
double BareSqlite(const QString& path, std::uint32_t rows, bool timeIndex) {
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open(path.toLocal8Bit().constData(), &raw);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
    if (opened != SQLITE_OK)
        return -1;
    auto exec = [&](const char* sql) {
        return sqlite3_exec(raw, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=NORMAL") ||
        !exec("CREATE TABLE samples (download_id BIGINT NOT NULL, instrument_id BIGINT NOT "
              "NULL, sample_index BIGINT NOT NULL, t BIGINT NOT NULL, segment INTEGER NOT NULL, "
              "number BIGINT NOT NULL, v0 DOUBLE PRECISION, s0 SMALLINT, v1 DOUBLE PRECISION, "
              "s1 SMALLINT, v2 DOUBLE PRECISION, s2 SMALLINT, v3 DOUBLE PRECISION, s3 "
              "SMALLINT, v4 DOUBLE PRECISION, s4 SMALLINT, PRIMARY KEY (download_id, "
              "sample_index))") ||
        (timeIndex && !exec("CREATE INDEX samples_by_time ON samples(instrument_id, t, "
                            "download_id DESC)")))
        return -1;
    const auto t0 = Clock::now();
    sqlite3_stmt* insert = nullptr;
    if (!exec("BEGIN") ||
        sqlite3_prepare_v2(raw, "INSERT INTO samples VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1,
                           &insert, nullptr) != SQLITE_OK)
        return -1;
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(insert, sqlite3_finalize);
    for (std::uint32_t i = 0; i < rows; ++i) {
        sqlite3_bind_int64(insert, 1, 1);
        sqlite3_bind_int64(insert, 2, 1);
        sqlite3_bind_int64(insert, 3, i);
        sqlite3_bind_int64(insert, 4, 1426165533 + std::int64_t{i});
        sqlite3_bind_int64(insert, 5, 1);
        sqlite3_bind_int64(insert, 6, std::int64_t{i} + 1);
        for (int c = 0; c < 4; ++c) {
            sqlite3_bind_double(insert, 7 + 2 * c, 20.5 + c + (i % 100) * 0.1);
            sqlite3_bind_int(insert, 8 + 2 * c, 0);
        }
        sqlite3_bind_null(insert, 15);
        sqlite3_bind_null(insert, 16);
        if (sqlite3_step(insert) != SQLITE_DONE)
            return -1;
        sqlite3_reset(insert);
    }
    if (!exec("COMMIT"))
        return -1;
    return Seconds(t0);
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

    // The rows alone, as the index computes them, without a database.
    t0 = Clock::now();
    std::uint64_t computed = 0;
    archive::ForEachSampleRow(doc, [&](const archive::SampleRow& r) {
        computed += r.index;
        return true;
    });
    const double rowsOnly = Seconds(t0);

    const double floorKey =
        BareSqlite(folder + QStringLiteral("/floor-key.sqlite"), samples, false);
    const double floorIndexed =
        BareSqlite(folder + QStringLiteral("/floor-indexed.sqlite"), samples, true);
    if (floorKey < 0 || floorIndexed < 0) {
        std::fprintf(stderr, "the bare SQLite floor failed\n");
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
    std::printf("rows computed      %.2f s (checksum %llu)\n", rowsOnly,
                static_cast<unsigned long long>(computed));
    std::printf("bare SQLite floor  %.2f s with the key, %.2f s with the key and the time "
                "index\n",
                floorKey, floorIndexed);
    std::printf("archive / floor    %.2fx the keyed floor, %.2fx the indexed floor\n",
                archived / floorKey, archived / floorIndexed);
    std::printf("floor / save       %.2fx (keyed), %.2fx (indexed)\n", floorKey / save,
                floorIndexed / save);
    std::printf("history            %.2f s, %llu rows, %.0f rows/s\n", history,
                static_cast<unsigned long long>(rows), static_cast<double>(rows) / history);
    std::printf("resident memory    %.1f MB after the first chunk, %.1f MB at the end "
                "(growth %.1f MB)\n",
                static_cast<double>(afterFirst) / 1e6, static_cast<double>(atEnd) / 1e6,
                static_cast<double>(atEnd - afterFirst) / 1e6);
    return 0;
}
