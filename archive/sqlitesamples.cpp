#include "sqlitesamples.h"

#include "samplerows.h"

#include <QSqlDriver>
#include <QVariant>
#include <memory>
#include <sqlite3.h>

namespace qdl::archive {

std::optional<QString> InsertSamplesSqlite(QSqlDatabase& db, qint64 downloadId, qint64 instrumentId,
                                           const CDataloggerDoc& doc) {
    if (db.driverName() != u"QSQLITE" || !db.driver())
        return std::nullopt;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return std::nullopt;
    sqlite3* connection = *static_cast<sqlite3* const*>(handle.data());
    if (!connection)
        return std::nullopt;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(connection,
                           "INSERT INTO samples (download_id, instrument_id, sample_index, t, "
                           "segment, number, v0, s0, v1, s1, v2, s2, v3, s3, v4, s4) VALUES "
                           "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                           -1, &raw, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(connection));
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    SampleRows rows(doc);
    const int channels = rows.Channels();
    // A reset statement keeps its values: what is the same on every row is bound once.
    sqlite3_bind_int64(raw, 1, downloadId);
    sqlite3_bind_int64(raw, 2, instrumentId);
    for (int c = channels; c < kRecordChannels; ++c) {
        sqlite3_bind_null(raw, 7 + 2 * c);
        sqlite3_bind_null(raw, 8 + 2 * c);
    }
    SampleRow r;
    while (rows.Next(r)) {
        sqlite3_bind_int64(raw, 3, static_cast<sqlite3_int64>(r.index));
        sqlite3_bind_int64(raw, 4, r.utc);
        sqlite3_bind_int64(raw, 5, r.segment);
        sqlite3_bind_int64(raw, 6, static_cast<sqlite3_int64>(r.number));
        for (int c = 0; c < channels; ++c) {
            if (r.value[c])
                sqlite3_bind_double(raw, 7 + 2 * c, *r.value[c]);
            else
                sqlite3_bind_null(raw, 7 + 2 * c);
            sqlite3_bind_int(raw, 8 + 2 * c, static_cast<int>(r.state[c]));
        }
        const int step = sqlite3_step(raw);
        sqlite3_reset(raw);
        if (step != SQLITE_DONE)
            return QString::fromUtf8(sqlite3_errmsg(connection));
    }
    return QString();
}

} // namespace qdl::archive
