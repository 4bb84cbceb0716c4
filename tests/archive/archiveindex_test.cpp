// The index on both databases: downloads added whole or not at all, the list, the
// unchanged rule's hash, a logger's history across overlapping downloads, and the
// schema's migrations.
#include "archivebackend.h"
#include "archiveindex.h"
#include "archiverows.h"
#include "archiveschema.h"
#include "sampledoc.h"
#include "samplerows.h"

#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace qdl::testing {
namespace {

using archive::ArchiveIndex;
using archive::SampleRow;

// 2015-03-12 14:05:33 in Berlin (+01:00).
constexpr std::int64_t kStartUtc = 1426165533;

CDataloggerDoc Recording(std::uint32_t count, DateTime start, float shift = 0.0f) {
    CDataloggerDoc doc = MakeDoc(QStringLiteral("W4_00001"), 2, {{count, 10, start}});
    for (float& v : doc.m_values)
        v += shift;
    return doc;
}

archive::NewDownload Entry(const CDataloggerDoc& doc, const QString& file) {
    return {QStringLiteral("W4_00001"), 1700000000, file, QStringLiteral("station"),
            archive::ContentHash(doc)};
}

std::vector<SampleRow> History(ArchiveIndex& index, std::optional<std::int64_t> from = {},
                               std::optional<std::int64_t> to = {}, int chunk = 7) {
    std::vector<SampleRow> rows;
    EXPECT_TRUE(index.History(
        QStringLiteral("W4_00001"), from, to,
        [&](const SampleRow& r) {
            rows.push_back(r);
            return true;
        },
        chunk))
        << index.Error().toStdString();
    return rows;
}

using ArchiveIndexTest = ArchiveBackendTest;

TEST_P(ArchiveIndexTest, KeepsEveryDownloadWithItsFiguresAndHash) {
    ArchiveIndex index(m_target);
    ASSERT_TRUE(index.Open()) << index.Error().toStdString();
    EXPECT_EQ(index.LastHash(QStringLiteral("W4_00001")), QString());
    const CDataloggerDoc doc = Recording(30, {2015, 3, 12, 14, 5, 33});
    ASSERT_TRUE(index.Add(Entry(doc, QStringLiteral("W4_00001/a.AsmData")), doc))
        << index.Error().toStdString();
    EXPECT_EQ(index.LastHash(QStringLiteral("W4_00001")), archive::ContentHash(doc));
    EXPECT_EQ(index.HasFile(QStringLiteral("station"), QStringLiteral("W4_00001/a.AsmData")), true);
    EXPECT_EQ(index.HasFile(QStringLiteral("other"), QStringLiteral("W4_00001/a.AsmData")), false);

    const auto list = index.Downloads();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1u);
    const archive::DownloadEntry& e = list->front();
    EXPECT_EQ(e.instrument, QStringLiteral("W4_00001"));
    EXPECT_EQ(e.model, QStringLiteral("W4"));
    EXPECT_EQ(e.serial, QStringLiteral("00001"));
    EXPECT_EQ(e.samples, 30);
    EXPECT_EQ(e.first, kStartUtc);
    EXPECT_EQ(e.last, kStartUtc + 29 * 10);
    EXPECT_EQ(e.downloaded, 1700000000);
    const auto channels = index.ChannelsOf(QStringLiteral("W4_00001"));
    ASSERT_TRUE(channels);
    EXPECT_EQ(channels->size(), 2u);
}

TEST_P(ArchiveIndexTest, AFailingDownloadLeavesNothingInTheIndex) {
    ArchiveIndex index(m_target);
    ASSERT_TRUE(index.Open()) << index.Error().toStdString();
    // The server refuses the 100th sample: everything before it must go too.
    QSqlQuery q(index.Database());
    if (m_target.kind == archive::DatabaseTarget::Kind::Sqlite) {
        ASSERT_TRUE(q.exec(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE INSERT ON samples WHEN NEW.sample_index = 99 "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END")))
            << q.lastError().text().toStdString();
    } else {
        ASSERT_TRUE(q.exec(QStringLiteral(
            "CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN IF NEW.sample_index = 99 THEN "
            "RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql")))
            << q.lastError().text().toStdString();
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON samples FOR "
                                          "EACH ROW EXECUTE FUNCTION refuse()")))
            << q.lastError().text().toStdString();
    }
    const CDataloggerDoc doc = Recording(500, {2015, 3, 12, 14, 5, 33});
    EXPECT_FALSE(index.Add(Entry(doc, QStringLiteral("W4_00001/a.AsmData")), doc));
    EXPECT_TRUE(index.Error().contains(QStringLiteral("refused"))) << index.Error().toStdString();
    EXPECT_EQ(index.LastHash(QStringLiteral("W4_00001")), QString());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM samples")) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM downloads")) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
    // The connection stays usable.
    ASSERT_TRUE(q.exec(QStringLiteral("DROP TRIGGER refuse") +
                       (m_target.kind == archive::DatabaseTarget::Kind::Postgres
                            ? QStringLiteral(" ON samples")
                            : QString())));
    EXPECT_TRUE(index.Add(Entry(doc, QStringLiteral("W4_00001/a.AsmData")), doc))
        << index.Error().toStdString();
}

TEST_P(ArchiveIndexTest, HistoryGivesOneSamplePerTimeAndTheLaterDownloadStands) {
    ArchiveIndex index(m_target);
    ASSERT_TRUE(index.Open()) << index.Error().toStdString();
    // Two downloads of one logger: the second starts 50 samples into the first, its
    // values shifted, so each row shows which one it came from.
    const CDataloggerDoc first = Recording(100, {2015, 3, 12, 14, 5, 33});
    const CDataloggerDoc second = Recording(100, {2015, 3, 12, 14, 13, 53}, 1000.0f);
    ASSERT_TRUE(index.Add(Entry(first, QStringLiteral("a")), first)) << index.Error().toStdString();
    ASSERT_TRUE(index.Add(Entry(second, QStringLiteral("b")), second))
        << index.Error().toStdString();

    const std::vector<SampleRow> rows = History(index);
    ASSERT_EQ(rows.size(), 150u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].utc, kStartUtc + static_cast<std::int64_t>(i) * 10) << i;
        const bool fromSecond = i >= 50;
        ASSERT_TRUE(rows[i].value[0]);
        EXPECT_EQ(*rows[i].value[0] > 900.0, fromSecond) << i;
        EXPECT_EQ(rows[i].number, fromSecond ? i - 49 : i + 1) << i;
    }
    // The same with every chunk size around the overlap, and one query for all.
    for (int chunk : {2, 3, 49, 50, 51, 1000})
        EXPECT_EQ(History(index, {}, {}, chunk).size(), 150u) << chunk;

    // --from and --to include their ends.
    const std::vector<SampleRow> window = History(index, kStartUtc + 400, kStartUtc + 600);
    ASSERT_EQ(window.size(), 21u);
    EXPECT_EQ(window.front().utc, kStartUtc + 400);
    EXPECT_EQ(window.back().utc, kStartUtc + 600);
    EXPECT_TRUE(History(index, kStartUtc + 5000).empty());
}

// A raw connection to the test's database, for building old schemas by hand.
QSqlDatabase RawConnection(const archive::DatabaseTarget& t, const QString& name) {
    QSqlDatabase db = QSqlDatabase::addDatabase(t.kind == archive::DatabaseTarget::Kind::Sqlite
                                                    ? QStringLiteral("QSQLITE")
                                                    : QStringLiteral("QPSQL"),
                                                name);
    if (t.kind == archive::DatabaseTarget::Kind::Sqlite) {
        db.setDatabaseName(t.sqlitePath);
    } else {
        db.setHostName(t.host);
        db.setPort(t.port);
        db.setUserName(t.user);
        db.setDatabaseName(t.name);
    }
    return db;
}

TEST_P(ArchiveIndexTest, ADatabaseOfTheFirstVersionIsMigratedWithItsDownloads) {
    {
        QSqlDatabase db = RawConnection(m_target, QStringLiteral("v1"));
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        ASSERT_EQ(archive::MigrateSchemaTo(db, 1), QString());
        EXPECT_EQ(archive::SchemaVersionOf(db), 1);
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral(
            "INSERT INTO instruments (name, model, serial) VALUES ('K63_7', 'K63', '7')")));
        ASSERT_TRUE(q.exec(QStringLiteral(
            "INSERT INTO downloads (instrument_id, downloaded, file, sha256, samples, "
            "channel_count) SELECT id, 1600000000, 'K63_7/x.AsmData', 'ab', 0, 1 FROM "
            "instruments")))
            << q.lastError().text().toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("v1"));

    ArchiveIndex index(m_target);
    ASSERT_TRUE(index.Open()) << index.Error().toStdString();
    EXPECT_EQ(archive::SchemaVersionOf(index.Database()), archive::CurrentSchemaVersion());
    const auto list = index.Downloads();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(list->front().file, QStringLiteral("K63_7/x.AsmData"));
    EXPECT_EQ(list->front().station, QString());
    EXPECT_FALSE(list->front().first);
}

TEST_P(ArchiveIndexTest, ADatabaseOfTheSecondVersionKeepsItsSamplesAndTheirHistory) {
    // Two overlapping downloads written under the second version's layout, one value
    // missing and one overload among them.
    {
        QSqlDatabase db = RawConnection(m_target, QStringLiteral("v2"));
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        ASSERT_EQ(archive::MigrateSchemaTo(db, 2), QString());
        QSqlQuery q(db);
        for (const char* statement :
             {"INSERT INTO instruments (name, model, serial) VALUES ('W4_00001', 'W4', "
              "'00001')",
              "INSERT INTO downloads (instrument_id, downloaded, file, station, sha256, "
              "samples, first_time, last_time, channel_count) SELECT id, 1600000000, 'a', "
              "'s', 'aa', 3, 100, 120, 2 FROM instruments",
              "INSERT INTO downloads (instrument_id, downloaded, file, station, sha256, "
              "samples, first_time, last_time, channel_count) SELECT id, 1600000100, 'b', "
              "'s', 'bb', 3, 110, 130, 2 FROM instruments",
              "INSERT INTO samples (download_id, instrument_id, sample_index, t, segment, "
              "number, v0, s0, v1, s1, v2, s2, v3, s3, v4, s4) SELECT d.id, d.instrument_id, "
              "x.i, x.t, 1, x.i + 1, x.v, 0, x.w, x.s, NULL, NULL, NULL, NULL, NULL, NULL "
              "FROM downloads d, (SELECT 0 AS i, 100 AS t, 1.5 AS v, NULL AS w, 2 AS s "
              "UNION ALL SELECT 1, 110, 2.5, 7.0, 0 UNION ALL SELECT 2, 120, 3.5, NULL, 1) x "
              "WHERE d.file = 'a'",
              "INSERT INTO samples (download_id, instrument_id, sample_index, t, segment, "
              "number, v0, s0, v1, s1, v2, s2, v3, s3, v4, s4) SELECT d.id, d.instrument_id, "
              "x.i, x.t, 2, x.i + 1, x.v, 0, 8.0, 0, NULL, NULL, NULL, NULL, NULL, NULL FROM "
              "downloads d, (SELECT 0 AS i, 110 AS t, 20.5 AS v UNION ALL SELECT 1, 120, "
              "30.5 UNION ALL SELECT 2, 130, 40.5) x WHERE d.file = 'b'"})
            ASSERT_TRUE(q.exec(QLatin1StringView(statement)))
                << statement << ": " << q.lastError().text().toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("v2"));

    ArchiveIndex index(m_target);
    ASSERT_TRUE(index.Open()) << index.Error().toStdString();
    EXPECT_EQ(archive::SchemaVersionOf(index.Database()), archive::CurrentSchemaVersion());
    QSqlQuery q(index.Database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM samples")) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 6);

    struct Expected {
        std::int64_t utc;
        std::uint64_t index;
        std::uint32_t segment;
        std::optional<double> v0, v1;
        archive::SampleState s1;
    };
    using archive::SampleState;
    const Expected expected[] = {{100, 0, 1, 1.5, std::nullopt, SampleState::Invalid},
                                 {110, 0, 2, 20.5, 8.0, SampleState::Valid},
                                 {120, 1, 2, 30.5, 8.0, SampleState::Valid},
                                 {130, 2, 2, 40.5, 8.0, SampleState::Valid}};
    for (int chunk : {2, 3, 1000}) {
        const std::vector<SampleRow> rows = History(index, {}, {}, chunk);
        ASSERT_EQ(rows.size(), std::size(expected)) << chunk;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].utc, expected[i].utc) << i;
            EXPECT_EQ(rows[i].index, expected[i].index) << i;
            EXPECT_EQ(rows[i].number, expected[i].index + 1) << i;
            EXPECT_EQ(rows[i].segment, expected[i].segment) << i;
            EXPECT_EQ(rows[i].value[0], expected[i].v0) << i;
            EXPECT_EQ(rows[i].value[1], expected[i].v1) << i;
            EXPECT_EQ(rows[i].state[1], expected[i].s1) << i;
            EXPECT_FALSE(rows[i].value[2]) << i;
        }
    }
    // The overload of the first download stays in its row, though the second one's stands.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT s1 FROM samples WHERE t = 120 ORDER BY "
                                      "download_id")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);

    // A new download goes in after the migration, and its samples are the history's.
    const CDataloggerDoc doc = Recording(5, {2015, 3, 12, 14, 5, 33});
    ASSERT_TRUE(index.Add(Entry(doc, QStringLiteral("c")), doc)) << index.Error().toStdString();
    EXPECT_EQ(History(index).size(), std::size(expected) + 5);
}

TEST_P(ArchiveIndexTest, ADatabaseOfANewerVersionIsRefusedUntouched) {
    {
        ArchiveIndex index(m_target);
        ASSERT_TRUE(index.Open()) << index.Error().toStdString();
        QSqlQuery q(index.Database());
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE schema_version SET version = 99")));
    }
    ArchiveIndex index(m_target);
    EXPECT_FALSE(index.Open());
    EXPECT_TRUE(index.Error().contains(QStringLiteral("newer version")))
        << index.Error().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Databases, ArchiveIndexTest,
                         ::testing::Values(archive::DatabaseTarget::Kind::Sqlite,
                                           archive::DatabaseTarget::Kind::Postgres),
                         BackendName);

TEST(ArchiveRows, TheHashSeesTheRecordingNotItsGraphSettings) {
    CDataloggerDoc doc = Recording(20, {2015, 3, 12, 14, 5, 33});
    const QString hash = archive::ContentHash(doc);
    doc.m_channelColour[0] = Rgb(9, 9, 9);
    doc.m_showDataLine[1] = 0;
    EXPECT_EQ(archive::ContentHash(doc), hash);
    doc.Value(19, 1) += 0.5f;
    EXPECT_NE(archive::ContentHash(doc), hash);
    doc.Value(19, 1) -= 0.5f;
    doc.m_header.setStartMinute(6);
    EXPECT_NE(archive::ContentHash(doc), hash);
}

TEST(ArchiveRows, SampleTimesAreUtcInstantsAcrossTheDaylightSavingChange) {
    // Berlin, 2015-03-29: the clocks go from 02:00 to 03:00; samples half an hour apart
    // stay half an hour apart as instants.
    const CDataloggerDoc doc =
        MakeDoc(QStringLiteral("W4_00001"), 1, {{3, 1800, {2015, 3, 29, 1, 0, 0}}});
    std::vector<std::int64_t> times;
    archive::ForEachSampleRow(doc, [&](const SampleRow& r) {
        times.push_back(r.utc);
        return true;
    });
    ASSERT_EQ(times.size(), 3u);
    EXPECT_EQ(times[0], 1427587200); // 2015-03-29T00:00:00Z
    EXPECT_EQ(times[1] - times[0], 1800);
    EXPECT_EQ(times[2] - times[1], 1800);
}

TEST(ArchiveRows, TheSpanIsTheFirstAndLastRowsTimes) {
    // Empty segments at either end and between, the last one across the change back to
    // winter time (Berlin, 2015-10-25 03:00 -> 02:00).
    const CDataloggerDoc doc = MakeDoc(QStringLiteral("W4_00001"), 1,
                                       {{0, 10, {2015, 3, 1, 0, 0, 0}},
                                        {4, 7, {2015, 3, 29, 1, 59, 50}},
                                        {0, 10, {2015, 6, 1, 0, 0, 0}},
                                        {5, 1800, {2015, 10, 25, 1, 0, 0}},
                                        {0, 10, {2015, 12, 1, 0, 0, 0}}});
    std::vector<std::int64_t> times;
    archive::ForEachSampleRow(doc, [&](const SampleRow& r) {
        times.push_back(r.utc);
        return true;
    });
    ASSERT_EQ(times.size(), 9u);
    const auto span = archive::UtcSpan(doc);
    ASSERT_TRUE(span);
    EXPECT_EQ(span->first, times.front());
    EXPECT_EQ(span->second, times.back());
    EXPECT_EQ(span->second, 1445727600 + 4 * 1800); // from 2015-10-24T23:00:00Z

    EXPECT_FALSE(
        archive::UtcSpan(MakeDoc(QStringLiteral("W4_00001"), 1, {{0, 10, {2015, 3, 1, 0, 0, 0}}})));
}

TEST(DatabaseUrl, ParsesServerUrlsAndNeverShowsThePassword) {
    struct Case {
        const char* url;
        bool ok;
        const char* host;
        int port;
        const char* user;
        const char* name;
    };
    const Case cases[] = {
        {"postgresql://qdl@db.example:6543/archive", true, "db.example", 6543, "qdl", "archive"},
        {"postgres://qdl@db.example/archive", true, "db.example", 5432, "qdl", "archive"},
        {"postgresql://qdl:s3cret@db.example:5432/archive", true, "db.example", 5432, "qdl",
         "archive"},
        {"postgresql://qdl:s3cret@db.example:5432/", false, "", 0, "", ""},
        {"mysql://qdl:s3cret@db.example/archive", false, "", 0, "", ""},
        {"/tmp/archive.sqlite", false, "", 0, "", ""},
    };
    for (const Case& c : cases) {
        QString error;
        const auto target = archive::ParsePostgresUrl(QString::fromLatin1(c.url), error);
        ASSERT_EQ(target.has_value(), c.ok) << c.url;
        EXPECT_FALSE(error.contains(QStringLiteral("s3cret"))) << c.url;
        if (!target)
            continue;
        EXPECT_EQ(target->host, QLatin1StringView(c.host));
        EXPECT_EQ(target->port, c.port);
        EXPECT_EQ(target->user, QLatin1StringView(c.user));
        EXPECT_EQ(target->name, QLatin1StringView(c.name));
        EXPECT_FALSE(target->Masked().contains(QStringLiteral("s3cret"))) << c.url;
    }
}

TEST(DatabaseUrl, AnUnreachableServersMessageCarriesNoPassword) {
    QString error;
    const auto target =
        archive::ParsePostgresUrl(QStringLiteral("postgresql://qdl:s3cret@127.0.0.1:1/x"), error);
    ASSERT_TRUE(target);
    ArchiveIndex index(*target);
    EXPECT_FALSE(index.Open());
    EXPECT_FALSE(index.Error().isEmpty());
    EXPECT_FALSE(index.Error().contains(QStringLiteral("s3cret"))) << index.Error().toStdString();
    EXPECT_TRUE(index.Error().contains(QStringLiteral("***"))) << index.Error().toStdString();
}

} // namespace
} // namespace qdl::testing
