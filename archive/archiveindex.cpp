/*
 * Keeps the archive's index in one named Qt SQL connection to SQLite or PostgreSQL, and only Open
 * connects it, so the queries on m_db need Open to have succeeded first. Add writes an instrument
 * row, a download row, its channel rows and its samples inside one transaction, and any failure
 * rolls the whole download back. Samples go first to InsertSamplesSqlite; when that returns
 * nothing, they go in batched multi-row INSERTs. The readers list downloads, give the latest
 * download's channels, and page through a history by time. Each failure goes through Fail, which
 * sets m_error with the password masked and returns false.
 */
#include "archiveindex.h"

#include "archiveschema.h"
#include "instrumentid.h"
#include "samplerows.h"
#include "sqlitesamples.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace qdl::archive {

namespace {

// Qt keeps connection names process-wide, so each index takes a fresh number to get a name of its
// own.
QAtomicInt g_connections;

// Rows per INSERT: far fewer statements than rows, well inside both servers' limits on
// bound values (16 per row).
constexpr int kRowsPerInsert = 64;
// Kept equal to 6 + 2 * kRecordChannels by the static_assert in Add.
constexpr int kValuesPerRow = 16;

// Builds a VALUES list of rows tuples of 16 placeholders each; for rows = 2 that is "(?,…),(?,…)",
// which is 32 bound values.
QString SampleInsert(int rows) {
    QString text = QStringLiteral(
        "INSERT INTO samples (download_id, instrument_id, sample_index, t, segment, number, "
        "v0, s0, v1, s1, v2, s2, v3, s3, v4, s4) VALUES ");
    for (int r = 0; r < rows; ++r)
        text += (r ? QStringLiteral(",") : QString()) +
                QStringLiteral("(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    return text;
}

// A QVariant that has a type but no value binds as an SQL NULL of that type.
QVariant NullDouble() {
    return QVariant(QMetaType::fromType<double>());
}
QVariant NullInt() {
    return QVariant(QMetaType::fromType<int>());
}

} // namespace

ArchiveIndex::ArchiveIndex(DatabaseTarget target)
    : m_target(std::move(target)),
      m_connection(QStringLiteral("qdl-archive-%1").arg(g_connections.fetchAndAddRelaxed(1))) {}

// The handle is closed and dropped before removeDatabase, because Qt only removes a connection
// cleanly once no QSqlDatabase copy of it is left.
ArchiveIndex::~ArchiveIndex() {
    if (m_db.isValid())
        m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
}

// Returns false so callers can return Fail(...) directly; an empty password is left alone because
// there is nothing to hide.
bool ArchiveIndex::Fail(const QString& what, const QString& detail) {
    // A driver's text may repeat the connection string; the password never leaves here.
    QString text = detail;
    if (!m_target.password.isEmpty())
        text.replace(m_target.password, QStringLiteral("***"));
    m_error = what + QStringLiteral(": ") + text.trimmed();
    return false;
}

// Open can be called repeatedly: once it has succeeded it returns at once, and after a failure it
// tries again, reusing m_db if the connection was already added.
bool ArchiveIndex::Open() {
    if (m_open)
        return true;
    const bool postgres = m_target.kind == DatabaseTarget::Kind::Postgres;
    const QString driver = postgres ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
    // Asked before adding the connection: Qt warns "driver not loaded" on every attempt,
    // and the watch retries; the package name is what the administrator needs.
    if (!m_db.isValid() && !QSqlDatabase::isDriverAvailable(driver))
        return Fail(QStringLiteral("cannot use the database ") + m_target.Masked(),
                    QStringLiteral("the Qt SQL driver %1 is not installed (Debian package %2)")
                        .arg(driver, postgres ? QStringLiteral("libqt6sql6-psql")
                                              : QStringLiteral("libqt6sql6-sqlite")));
    if (!m_db.isValid())
        m_db = QSqlDatabase::addDatabase(driver, m_connection);
    if (!m_db.isValid())
        return Fail(QStringLiteral("cannot use the database ") + m_target.Masked(),
                    QStringLiteral("the Qt SQL driver %1 cannot be loaded").arg(driver));
    if (postgres) {
        m_db.setHostName(m_target.host);
        m_db.setPort(m_target.port);
        m_db.setUserName(m_target.user);
        m_db.setPassword(m_target.password);
        m_db.setDatabaseName(m_target.name);
        // PostgreSQL gives up on connecting after 5 seconds instead of hanging the caller.
        m_db.setConnectOptions(QStringLiteral("connect_timeout=5"));
    } else {
        m_db.setDatabaseName(m_target.sqlitePath);
        // SQLite waits up to 10 seconds for a lock held by another connection before it reports
        // busy.
        m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    }
    if (!m_db.open())
        return Fail(QStringLiteral("cannot open the database ") + m_target.Masked(),
                    m_db.lastError().text());
    if (!postgres) {
        QSqlQuery q(m_db);
        // Readers never wait for the watch's writer; a crash keeps committed downloads.
        for (const char* pragma :
             {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA foreign_keys=ON"})
            if (!q.exec(QLatin1StringView(pragma))) {
                const QString e = q.lastError().text();
                // The connection is closed so that the next Open starts from the beginning; m_open
                // stays false until every step has passed.
                m_db.close();
                return Fail(QStringLiteral("cannot open the database ") + m_target.Masked(), e);
            }
    }
    if (const QString e = MigrateSchema(m_db); !e.isEmpty()) {
        m_db.close();
        return Fail(QStringLiteral("cannot prepare the database ") + m_target.Masked(), e);
    }
    m_open = true;
    m_error.clear();
    return true;
}

// Takes the latest download by id, not by download time; no row gives an empty string.
std::optional<QString> ArchiveIndex::LastHash(const QString& instrument) {
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT d.sha256 FROM downloads d JOIN instruments i ON i.id = "
                             "d.instrument_id WHERE i.name = ? ORDER BY d.id DESC LIMIT 1"));
    q.addBindValue(instrument);
    if (!q.exec()) {
        Fail(QStringLiteral("cannot read the index"), q.lastError().text());
        return std::nullopt;
    }
    return q.next() ? q.value(0).toString() : QString();
}

std::optional<bool> ArchiveIndex::HasFile(const QString& station, const QString& file) {
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT 1 FROM downloads WHERE station = ? AND file = ?"));
    q.addBindValue(station);
    q.addBindValue(file);
    if (!q.exec()) {
        Fail(QStringLiteral("cannot read the index"), q.lastError().text());
        return std::nullopt;
    }
    return q.next();
}

bool ArchiveIndex::Add(const NewDownload& download, const CDataloggerDoc& doc) {
    if (!m_db.transaction())
        return Fail(QStringLiteral("cannot write the index"), m_db.lastError().text());
    auto fail = [this](const QSqlQuery& q) {
        const QString e = q.lastError().text();
        m_db.rollback();
        return Fail(QStringLiteral("cannot write the index"), e);
    };
    QSqlQuery q(m_db);
    const InstrumentId id = InstrumentId::Parse(download.instrument);
    // An existing name is kept as it is; the SELECT that follows fetches the id whether the row is
    // new or old.
    q.prepare(QStringLiteral("INSERT INTO instruments (name, model, serial) VALUES (?, ?, ?) "
                             "ON CONFLICT (name) DO NOTHING"));
    q.addBindValue(download.instrument);
    // A name without a model part leaves the model unknown (NULL), not guessed.
    q.addBindValue(id.model ? *id.model : QString());
    q.addBindValue(id.serial);
    if (!q.exec())
        return fail(q);
    q.prepare(QStringLiteral("SELECT id FROM instruments WHERE name = ?"));
    q.addBindValue(download.instrument);
    if (!q.exec() || !q.next())
        return fail(q);
    const qint64 instrumentId = q.value(0).toLongLong();

    // With no span, first_time and last_time are stored as NULL.
    const auto span = UtcSpan(doc);
    // Channels beyond kRecordChannels are neither named nor stored, because a sample row has only
    // that many value columns.
    const int channels = std::min(doc.ChannelCount(), kRecordChannels);
    q.prepare(QStringLiteral(
        "INSERT INTO downloads (instrument_id, downloaded, file, station, sha256, samples, "
        "first_time, last_time, channel_count) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id"));
    q.addBindValue(instrumentId);
    q.addBindValue(qint64{download.downloaded});
    q.addBindValue(download.file);
    q.addBindValue(download.station);
    q.addBindValue(download.sha256);
    q.addBindValue(qint64(doc.SampleCount()));
    q.addBindValue(span ? QVariant(qint64{span->first}) : QVariant(QMetaType::fromType<qint64>()));
    q.addBindValue(span ? QVariant(qint64{span->second}) : QVariant(QMetaType::fromType<qint64>()));
    q.addBindValue(channels);
    if (!q.exec() || !q.next())
        return fail(q);
    const qint64 downloadId = q.value(0).toLongLong();
    // Releases the RETURNING result before the query is prepared again.
    q.finish();

    q.prepare(QStringLiteral(
        "INSERT INTO channels (download_id, channel, name, unit) VALUES (?, ?, ?, ?)"));
    for (int c = 0; c < channels; ++c) {
        q.addBindValue(downloadId);
        q.addBindValue(c);
        q.addBindValue(doc.m_channelName[c]);
        q.addBindValue(doc.UnitInUse(c));
        if (!q.exec())
            return fail(q);
    }

    // A value from InsertSamplesSqlite means it handled the samples: empty for success, or an
    // error text. nullopt leaves the samples to the batched INSERTs below.
    if (const auto direct = InsertSamplesSqlite(m_db, downloadId, instrumentId, doc)) {
        if (!direct->isEmpty()) {
            m_db.rollback();
            return Fail(QStringLiteral("cannot write the index"), *direct);
        }
        if (!m_db.commit()) {
            const QString e = m_db.lastError().text();
            m_db.rollback();
            return Fail(QStringLiteral("cannot write the index"), e);
        }
        return true;
    }
    QSqlQuery batch(m_db);
    if (!batch.prepare(SampleInsert(kRowsPerInsert)))
        return fail(batch);
    std::vector<SampleRow> pending;
    pending.reserve(kRowsPerInsert);
    bool ok = true;
    // Binds pending rows into consecutive positions, 16 per row; a value that is missing, or any
    // column past channels, binds NULL of its type.
    auto bindRows = [&](QSqlQuery& insert) {
        int p = 0;
        for (const SampleRow& r : pending) {
            insert.bindValue(p++, downloadId);
            insert.bindValue(p++, instrumentId);
            insert.bindValue(p++, qint64(r.index));
            insert.bindValue(p++, qint64{r.utc});
            insert.bindValue(p++, r.segment);
            insert.bindValue(p++, qint64(r.number));
            for (int c = 0; c < kRecordChannels; ++c) {
                insert.bindValue(p++,
                                 c < channels && r.value[c] ? QVariant(*r.value[c]) : NullDouble());
                insert.bindValue(p++,
                                 c < channels ? QVariant(static_cast<int>(r.state[c])) : NullInt());
            }
        }
        return insert.exec();
    };
    // With 150 rows, two full batches of 64 go through the prepared statement and the remaining 22
    // go through a statement prepared for exactly 22 rows.
    ForEachSampleRow(doc, [&](const SampleRow& r) {
        pending.push_back(r);
        if (pending.size() == kRowsPerInsert) {
            ok = bindRows(batch);
            pending.clear();
        }
        // ok holds the result of the last full batch and is checked once the walk ends.
        return ok;
    });
    if (!ok)
        return fail(batch);
    if (!pending.empty()) {
        QSqlQuery rest(m_db);
        if (!rest.prepare(SampleInsert(static_cast<int>(pending.size()))) || !bindRows(rest))
            return fail(rest);
    }
    static_assert(kValuesPerRow == 6 + 2 * kRecordChannels);
    // A failed commit is rolled back so that nothing of the download stays in the index.
    if (!m_db.commit()) {
        const QString e = m_db.lastError().text();
        m_db.rollback();
        return Fail(QStringLiteral("cannot write the index"), e);
    }
    return true;
}

// An empty instrument leaves out the WHERE clause and binds nothing, giving every download sorted
// by download time and then by id.
std::optional<std::vector<DownloadEntry>> ArchiveIndex::Downloads(const QString& instrument) {
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.prepare(
        QStringLiteral(
            "SELECT d.id, i.name, i.model, i.serial, d.downloaded, d.file, d.station, d.sha256, "
            "d.samples, d.first_time, d.last_time FROM downloads d JOIN instruments i ON i.id = "
            "d.instrument_id %1 ORDER BY d.downloaded, d.id")
            .arg(instrument.isEmpty() ? QString() : QStringLiteral("WHERE i.name = ?")));
    if (!instrument.isEmpty())
        q.addBindValue(instrument);
    if (!q.exec()) {
        Fail(QStringLiteral("cannot read the index"), q.lastError().text());
        return std::nullopt;
    }
    std::vector<DownloadEntry> list;
    while (q.next()) {
        DownloadEntry e;
        e.id = q.value(0).toLongLong();
        e.instrument = q.value(1).toString();
        e.model = q.value(2).toString();
        e.serial = q.value(3).toString();
        e.downloaded = q.value(4).toLongLong();
        e.file = q.value(5).toString();
        e.station = q.value(6).toString();
        e.sha256 = q.value(7).toString();
        e.samples = q.value(8).toLongLong();
        // NULL times stay nullopt, not zero.
        if (!q.value(9).isNull())
            e.first = q.value(9).toLongLong();
        if (!q.value(10).isNull())
            e.last = q.value(10).toLongLong();
        list.push_back(std::move(e));
    }
    return list;
}

// The latest download is the one with the highest id; an unknown instrument gives an empty list.
std::optional<std::vector<HistoryChannel>> ArchiveIndex::ChannelsOf(const QString& instrument) {
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral(
        "SELECT c.name, c.unit FROM channels c WHERE c.download_id = (SELECT d.id FROM "
        "downloads d JOIN instruments i ON i.id = d.instrument_id WHERE i.name = ? ORDER BY "
        "d.id DESC LIMIT 1) ORDER BY c.channel"));
    q.addBindValue(instrument);
    if (!q.exec()) {
        Fail(QStringLiteral("cannot read the index"), q.lastError().text());
        return std::nullopt;
    }
    std::vector<HistoryChannel> channels;
    while (q.next())
        channels.push_back({q.value(0).toString(), q.value(1).toString()});
    return channels;
}

// Reads the instrument's samples in pages ordered by time and then by download id descending, so
// at each time the latest download's row comes first. A page is one prepared query bound again
// with a new lower bound.
bool ArchiveIndex::History(const QString& instrument, std::optional<std::int64_t> from,
                           std::optional<std::int64_t> to,
                           const std::function<bool(const SampleRow&)>& row, int chunk) {
    QSqlQuery id(m_db);
    id.prepare(QStringLiteral("SELECT id FROM instruments WHERE name = ?"));
    id.addBindValue(instrument);
    if (!id.exec())
        return Fail(QStringLiteral("cannot read the index"), id.lastError().text());
    // An unknown instrument is not an error: it simply has no rows.
    if (!id.next())
        return true; // no downloads: no rows
    const qint64 instrumentId = id.value(0).toLongLong();
    // Keyset pages: each query starts after the last time given out, so no page is read
    // twice and none is held longer than its rows take to write. Within one time the
    // latest download comes first and stands; the others are skipped.
    std::optional<std::int64_t> lastTime;
    // A missing upper bound becomes the largest time, so t <= upper holds for every row.
    const std::int64_t upper = to.value_or(std::numeric_limits<std::int64_t>::max());
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.prepare(
            QStringLiteral(
                "SELECT t, sample_index, segment, number, v0, s0, v1, s1, v2, s2, v3, s3, v4, s4 "
                "FROM samples WHERE instrument_id = ? AND t > ? AND t <= ? ORDER BY t, "
                "download_id DESC LIMIT %1")
                .arg(std::max(chunk, 2))))
        return Fail(QStringLiteral("cannot read the index"), q.lastError().text());
    for (;;) {
        const std::int64_t after =
            lastTime ? *lastTime : (from ? *from - 1 : std::numeric_limits<std::int64_t>::min());
        q.bindValue(0, instrumentId);
        q.bindValue(1, qint64{after});
        q.bindValue(2, qint64{upper});
        if (!q.exec())
            return Fail(QStringLiteral("cannot read the index"), q.lastError().text());
        int rows = 0;
        SampleRow r;
        while (q.next()) {
            ++rows;
            const std::int64_t t = q.value(0).toLongLong();
            // Rows from older downloads at a time that has already been given out are skipped. A
            // page may end in the middle of such a group; the next page starts after that time, so
            // the rest of the group is never fetched.
            if (lastTime && t == *lastTime)
                continue;
            lastTime = t;
            r.utc = t;
            r.index = q.value(1).toULongLong();
            r.segment = q.value(2).toUInt();
            r.number = q.value(3).toULongLong();
            for (int c = 0; c < kRecordChannels; ++c) {
                const QVariant v = q.value(4 + 2 * c);
                r.value[c] = v.isNull() ? std::nullopt : std::optional(v.toDouble());
                r.state[c] = static_cast<SampleState>(q.value(5 + 2 * c).toInt());
            }
            // A false from the callback ends the read early, and that still counts as success.
            if (!row(r)) {
                q.finish();
                return true;
            }
        }
        q.finish();
        // rows counts skipped rows too, so only a page shorter than the limit means the data is
        // exhausted; with a chunk of 20000, a page of 13000 rows ends the loop.
        if (rows < std::max(chunk, 2))
            return true;
    }
}

} // namespace qdl::archive
