/*
 * Reaches the sqlite3 handle behind a QSQLITE connection and prepares one multi-row INSERT. The
 * download, the instrument and the unused channels are bound in it once. Rows are pulled from
 * SampleRows into a batch; each full batch is bound and stepped. A last, shorter statement takes
 * what remains. A failed prepare or step returns SQLite's message at once.
 */
#include "sqlitesamples.h"

#include "samplerows.h"

#include <QSqlDriver>
#include <QVariant>
#include <algorithm>
#include <array>
#include <memory>
#include <sqlite3.h>
#include <string>

namespace qdl::archive {

namespace {

// Per row: download, instrument, sample index, time, segment and number, then a value and a state
// for each channel; this is the step between rows' parameter numbers.
constexpr int kColumns = 6 + 2 * kRecordChannels;
// Rows per statement: one statement's start and end cost about what a row's insert does,
// so many rows share one (up to SQLite's limit on bound values).
constexpr int kSqliteRowsPerInsert = 64;

using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

// An INSERT of `rows` rows with the values the same on every row bound once: a reset
// statement keeps its values.
Statement PrepareRows(sqlite3* connection, int rows, qint64 downloadId, qint64 instrumentId,
                      int channels) {
    std::string text = "INSERT INTO samples (download_id, instrument_id, sample_index, t, "
                       "segment, number, v0, s0, v1, s1, v2, s2, v3, s3, v4, s4) VALUES ";
    for (int r = 0; r < rows; ++r)
        text += r ? ",(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)" : "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(connection, text.c_str(), static_cast<int>(text.size()), &raw,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return Statement(nullptr, sqlite3_finalize);
    }
    for (int r = 0; r < rows; ++r) {
        // Parameters count from 1: row r's download is base+1, and channel c's value and state are
        // base+7+2c and base+8+2c. With 16 columns, row 1's channel 4 value is 16+7+8 = 31.
        const int base = r * kColumns;
        sqlite3_bind_int64(raw, base + 1, downloadId);
        sqlite3_bind_int64(raw, base + 2, instrumentId);
        // Channels past those the rows carry are bound null here, and BindRow never binds them
        // again.
        for (int c = channels; c < kRecordChannels; ++c) {
            sqlite3_bind_null(raw, base + 7 + 2 * c);
            sqlite3_bind_null(raw, base + 8 + 2 * c);
        }
    }
    return Statement(raw, sqlite3_finalize);
}

// The values that change from row to row, into row `slot` of the statement.
void BindRow(sqlite3_stmt* statement, int slot, const SampleRow& r, int channels) {
    const int base = slot * kColumns;
    sqlite3_bind_int64(statement, base + 3, static_cast<sqlite3_int64>(r.index));
    sqlite3_bind_int64(statement, base + 4, r.utc);
    sqlite3_bind_int64(statement, base + 5, r.segment);
    sqlite3_bind_int64(statement, base + 6, static_cast<sqlite3_int64>(r.number));
    for (int c = 0; c < channels; ++c) {
        if (r.value[c])
            sqlite3_bind_double(statement, base + 7 + 2 * c, *r.value[c]);
        else
            sqlite3_bind_null(statement, base + 7 + 2 * c);
        sqlite3_bind_int(statement, base + 8 + 2 * c, static_cast<int>(r.state[c]));
    }
}

bool Run(sqlite3_stmt* statement) {
    const int step = sqlite3_step(statement);
    // Reset even after a failure, so the statement can be stepped again; only SQLITE_DONE counts
    // as success.
    sqlite3_reset(statement);
    return step == SQLITE_DONE;
}

} // namespace

std::optional<QString> InsertSamplesSqlite(QSqlDatabase& db, qint64 downloadId, qint64 instrumentId,
                                           const CDataloggerDoc& doc) {
    if (db.driverName() != u"QSQLITE" || !db.driver())
        return std::nullopt;
    const QVariant handle = db.driver()->handle();
    // Any other driver or handle type returns nullopt.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return std::nullopt;
    sqlite3* connection = *static_cast<sqlite3* const*>(handle.data());
    if (!connection)
        return std::nullopt;
    auto error = [connection] { return QString::fromUtf8(sqlite3_errmsg(connection)); };
    // A library built with a lower limit on bound values gets fewer rows per statement.
    const int perInsert =
        std::clamp(sqlite3_limit(connection, SQLITE_LIMIT_VARIABLE_NUMBER, -1) / kColumns, 1,
                   kSqliteRowsPerInsert);
    SampleRows rows(doc);
    const int channels = rows.Channels();
    const Statement full = PrepareRows(connection, perInsert, downloadId, instrumentId, channels);
    if (!full)
        return error();
    // Sized for the largest batch; rows are filled straight into its slots.
    std::array<SampleRow, kSqliteRowsPerInsert> batch;
    auto flush = [&](sqlite3_stmt* statement, int count) {
        for (int k = 0; k < count; ++k)
            BindRow(statement, k, batch[static_cast<std::size_t>(k)], channels);
        return Run(statement);
    };
    int pending = 0;
    while (rows.Next(batch[static_cast<std::size_t>(pending)]))
        if (++pending == perInsert) {
            if (!flush(full.get(), pending))
                return error();
            pending = 0;
        }
    if (pending == 0)
        return QString();
    // A statement of exactly the leftover rows, since the full one would also insert the previous
    // batch's rows still bound in its other slots. An empty dataset returns success without any
    // insert.
    const Statement rest = PrepareRows(connection, pending, downloadId, instrumentId, channels);
    if (!rest || !flush(rest.get(), pending))
        return error();
    return QString();
}

} // namespace qdl::archive
