#include "archiveschema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <vector>

namespace qdl::archive {

namespace {

bool IsPostgres(const QSqlDatabase& db) {
    return db.driverName() == u"QPSQL";
}

// The samples clustered by the history's order (a logger, its times, the latest download
// first): one b-tree to fill per row instead of a table, its key and the time index, and
// the history read straight from it. Its key holds (download_id, sample_index), unique per
// download, so it is unique too.
const char* const kClusteredSamples =
    "CREATE TABLE samples_clustered (download_id BIGINT NOT NULL REFERENCES downloads(id), "
    "instrument_id BIGINT NOT NULL, sample_index BIGINT NOT NULL, t BIGINT NOT NULL, segment "
    "INTEGER NOT NULL, number BIGINT NOT NULL, v0 DOUBLE PRECISION, s0 SMALLINT, v1 DOUBLE "
    "PRECISION, s1 SMALLINT, v2 DOUBLE PRECISION, s2 SMALLINT, v3 DOUBLE PRECISION, s3 "
    "SMALLINT, v4 DOUBLE PRECISION, s4 SMALLINT, PRIMARY KEY (instrument_id, t, download_id "
    "DESC, sample_index)) WITHOUT ROWID";
const char* const kSampleColumns = "download_id, instrument_id, sample_index, t, segment, "
                                   "number, v0, s0, v1, s1, v2, s2, v3, s3, v4, s4";

// The statements of each version; %ID% is the driver's auto-numbered key. A version may
// differ between the two databases, but both count every version.
const std::vector<QStringList>& Migrations(bool postgres) {
    static const std::vector<QStringList> shared = {
        // 1: the first schema.
        {QStringLiteral("CREATE TABLE instruments (id %ID%, name TEXT NOT NULL UNIQUE, "
                        "model TEXT NOT NULL, serial TEXT NOT NULL)"),
         QStringLiteral("CREATE TABLE downloads (id %ID%, instrument_id BIGINT NOT NULL "
                        "REFERENCES instruments(id), downloaded BIGINT NOT NULL, file TEXT NOT "
                        "NULL, sha256 TEXT NOT NULL, samples BIGINT NOT NULL, first_time "
                        "BIGINT, last_time BIGINT, channel_count INTEGER NOT NULL)"),
         QStringLiteral("CREATE INDEX downloads_by_instrument ON downloads(instrument_id, id)"),
         QStringLiteral("CREATE TABLE channels (download_id BIGINT NOT NULL REFERENCES "
                        "downloads(id), channel INTEGER NOT NULL, name TEXT NOT NULL, unit "
                        "TEXT NOT NULL, PRIMARY KEY (download_id, channel))"),
         QStringLiteral("CREATE TABLE samples (download_id BIGINT NOT NULL REFERENCES "
                        "downloads(id), instrument_id BIGINT NOT NULL, sample_index BIGINT NOT "
                        "NULL, t BIGINT NOT NULL, segment INTEGER NOT NULL, number BIGINT NOT "
                        "NULL, v0 DOUBLE PRECISION, s0 SMALLINT, v1 DOUBLE PRECISION, s1 "
                        "SMALLINT, v2 DOUBLE PRECISION, s2 SMALLINT, v3 DOUBLE PRECISION, s3 "
                        "SMALLINT, v4 DOUBLE PRECISION, s4 SMALLINT, PRIMARY KEY (download_id, "
                        "sample_index))"),
         // A logger's history reads its samples in time order, the latest download first.
         QStringLiteral(
             "CREATE INDEX samples_by_time ON samples(instrument_id, t, download_id DESC)")},
        // 2: which station's archive folder holds a download's files (a shared server
        // indexes the folders of several PCs).
        {QStringLiteral("ALTER TABLE downloads ADD COLUMN station TEXT NOT NULL DEFAULT ''")},
    };
    auto withThird = [](QStringList third) {
        std::vector<QStringList> all = shared;
        all.push_back(std::move(third));
        return all;
    };
    // 3: SQLite keeps the samples in the history's order (above). A PostgreSQL table has no
    // such layout; its table and indexes stay.
    static const std::vector<QStringList> sqlite =
        withThird({QLatin1StringView(kClusteredSamples),
                   QStringLiteral("INSERT INTO samples_clustered (%1) SELECT %1 FROM samples")
                       .arg(QLatin1StringView(kSampleColumns)),
                   QStringLiteral("DROP TABLE samples"),
                   QStringLiteral("ALTER TABLE samples_clustered RENAME TO samples")});
    static const std::vector<QStringList> server = withThird({});
    return postgres ? server : sqlite;
}

QString Run(QSqlDatabase& db, const QString& statement) {
    QSqlQuery q(db);
    if (!q.exec(statement))
        return q.lastError().text();
    return {};
}

} // namespace

int CurrentSchemaVersion() {
    return static_cast<int>(Migrations(false).size());
}

int SchemaVersionOf(QSqlDatabase& db) {
    if (!db.tables().contains(QStringLiteral("schema_version")))
        return 0;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT version FROM schema_version")) || !q.next())
        return -1;
    return q.value(0).toInt();
}

QString MigrateSchemaTo(QSqlDatabase& db, int target) {
    if (!db.transaction())
        return db.lastError().text();
    auto fail = [&db](const QString& why) {
        db.rollback();
        return why.isEmpty() ? QStringLiteral("unknown database error") : why;
    };
    // Two stations starting at once against one server: one migrates, the other waits
    // and then finds the schema done.
    if (IsPostgres(db))
        if (QString e = Run(db, QStringLiteral("SELECT pg_advisory_xact_lock(7281901)"));
            !e.isEmpty())
            return fail(e);
    if (!db.tables().contains(QStringLiteral("schema_version")))
        if (QString e = Run(db, QStringLiteral("CREATE TABLE schema_version (version INTEGER "
                                               "NOT NULL)"));
            !e.isEmpty())
            return fail(e);
    int version = 0;
    {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT version FROM schema_version")))
            return fail(q.lastError().text());
        if (q.next())
            version = q.value(0).toInt();
        else if (QString e = Run(db, QStringLiteral("INSERT INTO schema_version VALUES (0)"));
                 !e.isEmpty())
            return fail(e);
    }
    if (version > CurrentSchemaVersion())
        return fail(QStringLiteral("the archive's database is of a newer version (%1) than "
                                   "this program knows (%2)")
                        .arg(version)
                        .arg(CurrentSchemaVersion()));
    const QString id = IsPostgres(db) ? QStringLiteral("BIGSERIAL PRIMARY KEY")
                                      : QStringLiteral("INTEGER PRIMARY KEY");
    for (; version < target; ++version)
        for (QString statement : Migrations(IsPostgres(db))[static_cast<std::size_t>(version)])
            if (QString e = Run(db, statement.replace(QStringLiteral("%ID%"), id)); !e.isEmpty())
                return fail(e);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE schema_version SET version = ?"));
    q.addBindValue(version);
    if (!q.exec())
        return fail(q.lastError().text());
    if (!db.commit())
        return fail(db.lastError().text());
    return {};
}

QString MigrateSchema(QSqlDatabase& db) {
    return MigrateSchemaTo(db, CurrentSchemaVersion());
}

} // namespace qdl::archive
