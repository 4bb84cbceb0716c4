// The watch against emulated loggers on a fake device tree: each plug-in downloaded once,
// an unchanged memory not archived again, a changed one archived, and the failures (a
// recording logger, an unplug during the download, a full disk, a folder that cannot be
// written) reported while the watch goes on; then the archive commands on what it kept.
#include "archivebackend.h"
#include "demologgers.h"
#include "watchrun.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <functional>

#include <gtest/gtest.h>

namespace qdl::testing {
namespace {

struct CliResult {
    int exitCode = -1;
    QString out, err;
};

// Where the children find the demo loggers: the settings a user points them with.
QProcessEnvironment DemoEnvironment(const sim::DemoLoggers& demo) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DATALOGGER_SYSFS_ROOT"), demo.Devices().sysfsRoot);
    env.insert(QStringLiteral("DATALOGGER_PORT_PATTERN"), demo.Devices().portPattern);
    return env;
}

// Looks again every few milliseconds until the condition holds; false after ms.
bool Eventually(const std::function<bool()>& condition, int ms = 20000) {
    const QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}

CliResult RunCli(const QStringList& args, const QProcessEnvironment& environment) {
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(QStringLiteral(QDL_CLI_PATH), args);
    CliResult r;
    if (!p.waitForFinished(120000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Everything below the folder, relative, sorted.
QStringList Tree(const QString& folder) {
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(folder).relativeFilePath(it.next());
    names.sort();
    return names;
}

QStringList DataFiles(const QString& folder) {
    return Tree(folder).filter(QRegularExpression(QStringLiteral("\\.(AsmData|xls)$")));
}

// Only instrument folders with their files and the database's own files.
void ExpectOnlyArchiveFiles(const QString& folder) {
    const QRegularExpression allowed(QStringLiteral("^(archive\\.sqlite(-wal|-shm|-journal)?|[A-Z0-"
                                                    "9]+_[0-9A-Za-z]+(/[^/]+\\.(AsmData|xls))?)$"));
    for (const QString& name : Tree(folder))
        EXPECT_TRUE(allowed.match(name).hasMatch()) << name.toStdString();
}

class WatchTest : public ArchiveBackendTest {
protected:
    void SetUp() override {
        ArchiveBackendTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        sim::DemoOptions options;
        options.sampleCount = 400;
        m_demo = std::make_unique<sim::DemoLoggers>(options);
        ASSERT_TRUE(m_demo->IsValid()) << m_demo->ErrorText().toStdString();
        // One logger connected; the others wait unplugged.
        m_k63 = m_demo->IndexOf(QStringLiteral("K63"));
        for (int i = 0; i < m_demo->Count(); ++i)
            if (i != m_k63)
                m_demo->Unplug(i);
        m_name = QStringLiteral("K63_") + m_demo->SerialNumber(m_k63);
        m_archive = m_dir.filePath(QStringLiteral("Archive"));
    }

    QStringList Args() const {
        QStringList args{QStringLiteral("--archive"), m_archive};
        if (!Url().isEmpty())
            args << QStringLiteral("--database") << Url();
        return args;
    }

    // Unplugs the logger, waits until the watch has seen it go, and plugs it in again.
    void Replug(int i, WatchRun& watch) {
        const bool present = m_demo->Runner(i) && m_demo->Runner(i)->IsPlugged();
        m_demo->Unplug(i);
        if (present) {
            ASSERT_FALSE(watch.Next(QStringLiteral("^removed ")).isEmpty())
                << watch.Log().toStdString();
        } else {
            // A logger that vanished by itself: the watch may tell the failed download
            // before or after it sees the logger go, and must see it go before it comes
            // back, or it never sees it plugged in again.
            const qsizetype plugs = watch.Lines().filter(QRegularExpression("^plugged ")).size();
            ASSERT_TRUE(watch.WaitForCount(QStringLiteral("^removed "), plugs))
                << watch.Log().toStdString();
        }
        ASSERT_TRUE(m_demo->Plug(i)) << m_demo->ErrorText().toStdString();
    }

    QProcessEnvironment Env() const { return DemoEnvironment(*m_demo); }

    std::unique_ptr<sim::DemoLoggers> m_demo;
    int m_k63 = -1;
    QString m_name;
    QString m_archive;
};

TEST_P(WatchTest, ArchivesEachPlugInOnceAndOnlyWhatChanged) {
    WatchRun watch(Args(), Env());
    ASSERT_FALSE(watch.Next(QStringLiteral("^plugged ") + m_name).isEmpty())
        << watch.Log().toStdString();
    const QString first = watch.Next(QStringLiteral("^downloaded ") + m_name);
    ASSERT_FALSE(first.isEmpty()) << watch.Log().toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("(400 samples)"))) << first.toStdString();
    EXPECT_TRUE(first.contains(m_archive + u'/' + m_name + QStringLiteral("/K63 ")))
        << first.toStdString();

    // Unplugged and plugged in again with the same memory: nothing new.
    m_demo->Unplug(m_k63);
    ASSERT_FALSE(watch.Next(QStringLiteral("^removed ") + m_name).isEmpty())
        << watch.Log().toStdString();
    ASSERT_TRUE(m_demo->Plug(m_k63));
    ASSERT_FALSE(watch.Next(QStringLiteral("^unchanged ") + m_name).isEmpty())
        << watch.Log().toStdString();
    EXPECT_EQ(DataFiles(m_archive).size(), 2);

    // A new recording: archived beside the first.
    m_demo->Runner(m_k63)->WithEmulator([](sim::LoggerEmulator& e) {
        sim::LoggerConfig config = e.Config();
        config.seed += 100;
        e.Reconfigure(config);
    });
    m_demo->Unplug(m_k63);
    ASSERT_FALSE(watch.Next(QStringLiteral("^removed ") + m_name).isEmpty());
    ASSERT_TRUE(m_demo->Plug(m_k63));
    const QString second = watch.Next(QStringLiteral("^downloaded ") + m_name);
    ASSERT_FALSE(second.isEmpty()) << watch.Log().toStdString();

    // A logger plugged in later is taken too.
    const int w4 = m_demo->IndexOf(QStringLiteral("W4"));
    ASSERT_TRUE(m_demo->Plug(w4));
    const QString w4Name = QStringLiteral("W4_") + m_demo->SerialNumber(w4);
    ASSERT_FALSE(watch.Next(QStringLiteral("^downloaded ") + w4Name).isEmpty())
        << watch.Log().toStdString();

    EXPECT_EQ(watch.Terminate(), 0) << watch.Log().toStdString();
    EXPECT_EQ(DataFiles(m_archive).size(), 6) << Tree(m_archive).join(u' ').toStdString();
    ExpectOnlyArchiveFiles(m_archive);

    // The list names the three downloads with their figures.
    const CliResult list = RunCli(
        QStringList{QStringLiteral("archive"), QStringLiteral("list"), QStringLiteral("--json")} +
            Args(),
        Env());
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(list.out.toUtf8()).array();
    ASSERT_EQ(rows.size(), 3) << list.out.toStdString();
    const QRegularExpression iso(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d$"));
    for (const QJsonValue& v : rows) {
        const QJsonObject row = v.toObject();
        for (const char* key :
             {"instrument", "file", "samples", "downloaded", "first", "last", "sha256"})
            EXPECT_TRUE(row.contains(QLatin1StringView(key))) << key;
        EXPECT_TRUE(QFile::exists(row.value("file").toString()));
        for (const char* key : {"downloaded", "first", "last"})
            EXPECT_TRUE(iso.match(row.value(QLatin1StringView(key)).toString()).hasMatch())
                << row.value(QLatin1StringView(key)).toString().toStdString();
        EXPECT_EQ(row.value("sha256").toString().size(), 64);
    }
    EXPECT_EQ(rows[0].toObject().value("instrument").toString(), m_name);
    EXPECT_EQ(rows[0].toObject().value("samples").toInt(), 400);

    // The history: both K63 downloads hold the same times, so 400 rows, the later
    // download's values; the columns those of show --samples.
    const CliResult history = RunCli(
        QStringList{QStringLiteral("archive"), QStringLiteral("history"), m_name} + Args(), Env());
    ASSERT_EQ(history.exitCode, 0) << history.err.toStdString();
    // The path ends before the last " (": a second download in the same second is
    // named "... (2)".
    QString path = second.mid(QStringLiteral("downloaded ").size() + m_name.size() + 1);
    path.truncate(path.lastIndexOf(QStringLiteral(" (")));
    const CliResult shown =
        RunCli({QStringLiteral("show"), QStringLiteral("--samples"), path}, Env());
    ASSERT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    EXPECT_EQ(history.out, shown.out);
}

TEST_P(WatchTest, ImportAddsFilesOnceAndHistoryFiltersByTime) {
    // A data file made earlier, by download.
    const CliResult download = RunCli({QStringLiteral("download"), QStringLiteral("-o"),
                                       m_dir.filePath(QStringLiteral("earlier"))},
                                      Env());
    ASSERT_EQ(download.exitCode, 0) << download.err.toStdString();
    const QString file = m_dir.filePath(QStringLiteral("earlier.AsmData"));
    const QStringList import = QStringList{QStringLiteral("archive"), QStringLiteral("import")} +
                               Args() + QStringList{file};
    CliResult r = RunCli(import, Env());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("imported ") + m_name)) << r.out.toStdString();
    EXPECT_TRUE(QFile::exists(m_archive + u'/' + m_name + QStringLiteral("/earlier.AsmData")));
    r = RunCli(import, Env());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("unchanged ") + m_name)) << r.out.toStdString();

    // The demo K63 samples once a minute from 2015-06-30 08:00 local time.
    r = RunCli(QStringList{QStringLiteral("archive"), QStringLiteral("history"), m_name,
                           QStringLiteral("--from"), QStringLiteral("2015-06-30T08:10:00+02:00"),
                           QStringLiteral("--to"), QStringLiteral("2015-06-30T06:20:00Z"),
                           QStringLiteral("--json")} +
                   Args(),
               Env());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 11) << r.out.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(lines.front().toUtf8()).object().value("time").toString(),
              QStringLiteral("2015-06-30T08:10:00+02:00"));

    r = RunCli(QStringList{QStringLiteral("archive"), QStringLiteral("history"),
                           QStringLiteral("K63_none")} +
                   Args(),
               Env());
    EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
    r = RunCli(QStringList{QStringLiteral("archive"), QStringLiteral("history"), m_name,
                           QStringLiteral("--from"), QStringLiteral("yesterday")} +
                   Args(),
               Env());
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Databases, WatchTest,
                         ::testing::Values(archive::DatabaseTarget::Kind::Sqlite,
                                           archive::DatabaseTarget::Kind::Postgres),
                         BackendName);

// The failures, on the default SQLite index.
class WatchFailureTest : public WatchTest {};

TEST_P(WatchFailureTest, ARecordingLoggerOrAnUnplugMidwayFailsAndTheWatchGoesOn) {
    m_demo->Runner(m_k63)->WithEmulator([](sim::LoggerEmulator& e) { e.SetRecording(true); });
    WatchRun watch(Args(), Env());
    const QString recording = watch.Next(QStringLiteral("^failed ") + m_name);
    ASSERT_TRUE(recording.contains(QStringLiteral("recording"))) << watch.Log().toStdString();

    // Stopped, then pulled out during its download.
    m_demo->Runner(m_k63)->WithEmulator([](sim::LoggerEmulator& e) {
        e.SetRecording(false);
        e.Faults().UnplugAfterFrames(2); // the status and header answered, no block
    });
    Replug(m_k63, watch);
    const QString unplugged =
        watch.Next(QStringLiteral("^(failed|downloaded|unchanged) ") + m_name);
    ASSERT_TRUE(unplugged.contains(QStringLiteral("unplugged"))) << watch.Log().toStdString();
    EXPECT_TRUE(DataFiles(m_archive).isEmpty()) << watch.Log().toStdString();

    if (sim::PtyRunner* runner = m_demo->Runner(m_k63))
        runner->WithEmulator([](sim::LoggerEmulator& e) { e.Faults().UnplugAfterFrames(0); });
    Replug(m_k63, watch);
    ASSERT_FALSE(watch.Next(QStringLiteral("^downloaded ") + m_name).isEmpty())
        << watch.Log().toStdString();
    EXPECT_EQ(watch.Terminate(), 0);
    ExpectOnlyArchiveFiles(m_archive);
}

TEST_P(WatchFailureTest, AFullDiskLeavesNoPartFile) {
    // Room for the data file (6 KB), not for the text export (38 KB).
    WatchRun watch(Args(), Env(), rlim_t{24 * 1024});
    const QString failed = watch.Next(QStringLiteral("^failed ") + m_name);
    EXPECT_FALSE(failed.isEmpty()) << watch.Log().toStdString();
    EXPECT_EQ(watch.Terminate(), 0) << watch.Log().toStdString();
    EXPECT_TRUE(DataFiles(m_archive).isEmpty()) << Tree(m_archive).join(u' ').toStdString();
    ExpectOnlyArchiveFiles(m_archive);
}

TEST_P(WatchFailureTest, AnUnreachableIndexCatchesUpLater) {
    // The index's file is taken by a folder: files are archived all the same.
    ASSERT_TRUE(QDir().mkpath(m_archive + QStringLiteral("/archive.sqlite")));
    {
        WatchRun watch(Args(), Env());
        ASSERT_FALSE(watch.Next(QStringLiteral("^downloaded ") + m_name).isEmpty())
            << watch.Log().toStdString();
        EXPECT_FALSE(watch.Next(QStringLiteral("^index unavailable")).isEmpty());
        // Unplugged and back: the files say it is unchanged.
        Replug(m_k63, watch);
        EXPECT_FALSE(watch.Next(QStringLiteral("^unchanged ") + m_name).isEmpty())
            << watch.Log().toStdString();
        EXPECT_EQ(watch.Terminate(), 0);
    }
    ASSERT_TRUE(QDir(m_archive + QStringLiteral("/archive.sqlite")).removeRecursively());
    WatchRun watch(Args(), Env());
    EXPECT_FALSE(watch.Next(QStringLiteral("^index caught up: 1 ")).isEmpty())
        << watch.Log().toStdString();
    EXPECT_FALSE(watch.Next(QStringLiteral("^unchanged ") + m_name).isEmpty())
        << watch.Log().toStdString();
    EXPECT_EQ(watch.Terminate(), 0);
    EXPECT_EQ(DataFiles(m_archive).size(), 2);
}

TEST_P(WatchFailureTest, StopsAtOnceDuringADownloadAndRefusesAFolderItCannotWrite) {
    // At the models' line speeds a download takes many seconds: SIGTERM ends it.
    m_demo.reset();
    sim::DemoOptions options;
    options.pacing = true;
    m_demo = std::make_unique<sim::DemoLoggers>(options);
    ASSERT_TRUE(m_demo->IsValid());
    for (int i = 0; i < m_demo->Count(); ++i)
        if (m_demo->ModelCode(i) != u"W4")
            m_demo->Unplug(i);
    WatchRun watch(Args(), Env());
    ASSERT_FALSE(watch.Next(QStringLiteral("^plugged W4_")).isEmpty()) << watch.Log().toStdString();
    // Once the logger is asked for its first block, the download is under way.
    sim::PtyRunner* w4 = m_demo->Runner(m_demo->IndexOf(QStringLiteral("W4")));
    ASSERT_NE(w4, nullptr);
    ASSERT_TRUE(Eventually([w4] { return w4->Counters().blockRequests > 0; }))
        << watch.Log().toStdString();
    EXPECT_EQ(watch.Terminate(10000), 0) << watch.Log().toStdString();
    EXPECT_TRUE(watch.Next(QStringLiteral("^(downloaded|failed)"), 0).isEmpty());
    EXPECT_TRUE(DataFiles(m_archive).isEmpty());
    ExpectOnlyArchiveFiles(m_archive);

    QFile file(m_dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const CliResult refused = RunCli({QStringLiteral("watch"), QStringLiteral("--archive"),
                                      m_dir.filePath(QStringLiteral("plain/archive"))},
                                     Env());
    EXPECT_EQ(refused.exitCode, 7) << refused.err.toStdString();
}

// Without the database's Qt driver the program names the Debian package that brings it,
// not Qt's "driver not loaded". A copy of the program with a qt.conf that points its
// plugins into an empty folder stands for a machine without the driver package.
TEST(ArchiveDriverTest, AMissingDriverNamesItsPackage) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("plugins")));
    const QString program = dir.filePath(QStringLiteral("datalogger-cli"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QDL_CLI_PATH), program));
    QFile conf(dir.filePath(QStringLiteral("qt.conf")));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write("[Paths]\nPlugins=" + dir.filePath(QStringLiteral("plugins")).toUtf8() + "\n");
    conf.close();
    // An index file, so that listing opens it rather than saying there is none.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Archive")));
    QFile index(dir.filePath(QStringLiteral("Archive/archive.sqlite")));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.close();

    const struct {
        const char* database;
        const char* package;
    } cases[] = {
        {"postgresql://someone@127.0.0.1:1/archive", "(Debian package libqt6sql6-psql)"},
        {"", "(Debian package libqt6sql6-sqlite)"},
    };
    for (const auto& c : cases) {
        QStringList args{QStringLiteral("archive"), QStringLiteral("list"),
                         QStringLiteral("--archive"), dir.filePath(QStringLiteral("Archive"))};
        if (*c.database)
            args << QStringLiteral("--database") << QString::fromLatin1(c.database);
        QProcess p;
        p.start(program, args);
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_NE(p.exitCode(), 0) << c.database;
        EXPECT_TRUE(err.contains(QLatin1StringView(c.package))) << err.toStdString();
        EXPECT_FALSE(err.contains(QStringLiteral("not loaded"))) << err.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Sqlite, WatchFailureTest,
                         ::testing::Values(archive::DatabaseTarget::Kind::Sqlite), BackendName);

} // namespace
} // namespace qdl::testing
