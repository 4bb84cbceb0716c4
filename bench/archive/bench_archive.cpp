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
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <string>

using namespace qdl;
using Clock = std::chrono::steady_clock;

namespace {

// Wall-clock and processor seconds of one step: on a loaded machine the processor time
// shows the work itself, the wall clock what a user waits.
struct Took {
    double wall = 0;
    double cpu = 0;
};

class Stopwatch {
public:
    Took Lap() const {
        return {std::chrono::duration<double>(Clock::now() - m_wall).count(),
                static_cast<double>(std::clock() - m_cpu) / CLOCKS_PER_SEC};
    }

private:
    Clock::time_point m_wall = Clock::now();
    std::clock_t m_cpu = std::clock();
};

// The samples table as the index lays it out now: one b-tree in the history's order.
constexpr const char* kClusteredLayout[] = {
    "CREATE TABLE samples (download_id BIGINT NOT NULL, instrument_id BIGINT NOT NULL, "
    "sample_index BIGINT NOT NULL, t BIGINT NOT NULL, segment INTEGER NOT NULL, number BIGINT "
    "NOT NULL, v0 DOUBLE PRECISION, s0 SMALLINT, v1 DOUBLE PRECISION, s1 SMALLINT, v2 DOUBLE "
    "PRECISION, s2 SMALLINT, v3 DOUBLE PRECISION, s3 SMALLINT, v4 DOUBLE PRECISION, s4 "
    "SMALLINT, PRIMARY KEY (instrument_id, t, download_id DESC, sample_index)) WITHOUT ROWID"};
// As it was before: a table, its key on (download, sample) and an index on time.
constexpr const char* kKeyAndIndexLayout[] = {
    "CREATE TABLE samples (download_id BIGINT NOT NULL, instrument_id BIGINT NOT NULL, "
    "sample_index BIGINT NOT NULL, t BIGINT NOT NULL, segment INTEGER NOT NULL, number BIGINT "
    "NOT NULL, v0 DOUBLE PRECISION, s0 SMALLINT, v1 DOUBLE PRECISION, s1 SMALLINT, v2 DOUBLE "
    "PRECISION, s2 SMALLINT, v3 DOUBLE PRECISION, s3 SMALLINT, v4 DOUBLE PRECISION, s4 "
    "SMALLINT, PRIMARY KEY (download_id, sample_index))",
    "CREATE INDEX samples_by_time ON samples(instrument_id, t, download_id DESC)"};

// Rows of 16 columns into a fresh database laid out by `layout`, in one transaction, with
// the index's pragmas, by bare sqlite3 calls, `perInsert` rows to a statement. The database
// is removed afterwards, so its pages do not weigh on the steps after it. Nullopt when
// SQLite fails.
template <std::size_t N>
std::optional<Took> BareSqlite(const QString& path, std::uint32_t rows, int perInsert,
                               const char* const (&layout)[N]) {
    struct Remove {
        QString path;
        ~Remove() {
            for (const char* suffix : {"", "-wal", "-shm"})
                QFile::remove(path + QLatin1StringView(suffix));
        }
    } const remove{path};
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open(path.toLocal8Bit().constData(), &raw);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
    if (opened != SQLITE_OK)
        return std::nullopt;
    auto exec = [&](const char* sql) {
        return sqlite3_exec(raw, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=NORMAL"))
        return std::nullopt;
    for (const char* statement : layout)
        if (!exec(statement))
            return std::nullopt;
    auto prepare = [&](std::uint32_t count) {
        std::string text = "INSERT INTO samples VALUES ";
        for (std::uint32_t r = 0; r < count; ++r)
            text += r ? ",(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)" : "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(raw, text.c_str(), -1, &insert, nullptr);
        return std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>(insert, sqlite3_finalize);
    };
    const Stopwatch watch;
    if (!exec("BEGIN"))
        return std::nullopt;
    const auto full = prepare(static_cast<std::uint32_t>(perInsert));
    for (std::uint32_t i = 0; i < rows;) {
        const std::uint32_t count = std::min(rows - i, static_cast<std::uint32_t>(perInsert));
        const auto rest =
            count == static_cast<std::uint32_t>(perInsert)
                ? std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>(nullptr, sqlite3_finalize)
                : prepare(count);
        sqlite3_stmt* insert = rest ? rest.get() : full.get();
        if (!insert)
            return std::nullopt;
        for (std::uint32_t k = 0; k < count; ++k, ++i) {
            const int base = static_cast<int>(k) * 16;
            sqlite3_bind_int64(insert, base + 1, 1);
            sqlite3_bind_int64(insert, base + 2, 1);
            sqlite3_bind_int64(insert, base + 3, i);
            sqlite3_bind_int64(insert, base + 4, 1426165533 + std::int64_t{i});
            sqlite3_bind_int64(insert, base + 5, 1);
            sqlite3_bind_int64(insert, base + 6, std::int64_t{i} + 1);
            for (int c = 0; c < 4; ++c) {
                sqlite3_bind_double(insert, base + 7 + 2 * c, 20.5 + c + (i % 100) * 0.1);
                sqlite3_bind_int(insert, base + 8 + 2 * c, 0);
            }
            sqlite3_bind_null(insert, base + 15);
            sqlite3_bind_null(insert, base + 16);
        }
        if (sqlite3_step(insert) != SQLITE_DONE)
            return std::nullopt;
        sqlite3_reset(insert);
    }
    if (!exec("COMMIT"))
        return std::nullopt;
    return watch.Lap();
}

void Line(const char* what, Took t) {
    std::printf("%-34s %7.2f s  (processor %6.2f s)\n", what, t.wall, t.cpu);
}

void Ratio(const char* what, Took a, Took b) {
    std::printf("%-34s %7.2fx  (processor %6.2fx)\n", what, a.wall / b.wall, a.cpu / b.cpu);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const auto samples = static_cast<std::uint32_t>(argc > 1 ? std::atol(argv[1]) : 5000000);
    QTemporaryDir temp;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temp.path();
    CDataloggerDoc doc =
        testing::MakeDoc(QStringLiteral("W4_00001"), 4, {{samples, 1, {2015, 3, 12, 14, 5, 33}}});

    Stopwatch watch;
    const FileResult saved = SaveDataFile(doc, folder + QStringLiteral("/bench.AsmData"));
    const Took save = watch.Lap();
    if (!saved.ok) {
        std::fprintf(stderr, "save failed: %s\n", qPrintable(saved.message));
        return 1;
    }

    watch = {};
    const FileResult both = SaveDataset(doc, folder + QStringLiteral("/bench"));
    const Took saveBoth = watch.Lap();
    if (!both.ok) {
        std::fprintf(stderr, "save failed: %s\n", qPrintable(both.message));
        return 1;
    }

    // The rows alone, as the index computes them, without a database.
    watch = {};
    std::uint64_t computed = 0;
    archive::ForEachSampleRow(doc, [&](const archive::SampleRow& r) {
        computed += r.index;
        return true;
    });
    const Took rowsOnly = watch.Lap();

    // The index writes 64 rows to a statement; one row to a statement for comparison.
    const auto floor =
        BareSqlite(folder + QStringLiteral("/floor.sqlite"), samples, 64, kClusteredLayout);
    const auto floorSingle =
        BareSqlite(folder + QStringLiteral("/floor.sqlite"), samples, 1, kClusteredLayout);
    const auto floorBefore =
        BareSqlite(folder + QStringLiteral("/floor.sqlite"), samples, 64, kKeyAndIndexLayout);
    if (!floor || !floorSingle || !floorBefore) {
        std::fprintf(stderr, "the bare SQLite floor failed\n");
        return 1;
    }

    archive::ArchiveIndex index(archive::SqliteIn(folder));
    if (!index.Open()) {
        std::fprintf(stderr, "%s\n", qPrintable(index.Error()));
        return 1;
    }
    watch = {};
    const bool added = index.Add({QStringLiteral("W4_00001"), 0, QStringLiteral("bench.AsmData"),
                                  QStringLiteral("bench"), archive::ContentHash(doc)},
                                 doc);
    const Took archived = watch.Lap();
    if (!added) {
        std::fprintf(stderr, "%s\n", qPrintable(index.Error()));
        return 1;
    }
    doc.ReleaseArrays();

    // The history: resident memory after the first chunk and at the end.
    long long afterFirst = -1;
    std::uint64_t rows = 0;
    watch = {};
    index.History(QStringLiteral("W4_00001"), std::nullopt, std::nullopt,
                  [&](const archive::SampleRow&) {
                      if (++rows == archive::ArchiveIndex::kHistoryChunk)
                          afterFirst = ProcessMemory("VmRSS");
                      return true;
                  });
    const Took history = watch.Lap();
    const long long atEnd = ProcessMemory("VmRSS");

    std::printf("samples %u x 4 (checksum of the rows %llu)\n", samples,
                static_cast<unsigned long long>(computed));
    Line("save data file", save);
    Line("save data file and text export", saveBoth);
    Line("rows computed, no database", rowsOnly);
    Line("bare SQLite, same key", *floor);
    Line("bare SQLite, same key, 1 row/insert", *floorSingle);
    Line("bare SQLite, earlier key and index", *floorBefore);
    Line("archive to SQLite", archived);
    Ratio("archive / save (goal <= 3x)", archived, save);
    Ratio("archive / save with text export", archived, saveBoth);
    Ratio("archive / bare SQLite floor", archived, *floor);
    Ratio("bare SQLite floor / save", *floor, save);
    Ratio("earlier layout's floor / floor", *floorBefore, *floor);
    Ratio("1 row/insert floor / floor", *floorSingle, *floor);
    std::printf("history            %.2f s, %llu rows, %.0f rows/s\n", history.wall,
                static_cast<unsigned long long>(rows), static_cast<double>(rows) / history.wall);
    std::printf("resident memory    %.1f MB after the first chunk, %.1f MB at the end "
                "(growth %.1f MB)\n",
                static_cast<double>(afterFirst) / 1e6, static_cast<double>(atEnd) / 1e6,
                static_cast<double>(atEnd - afterFirst) / 1e6);
    return 0;
}
