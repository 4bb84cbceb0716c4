// Whole fetches from an emulated 590QX on a pseudo-terminal, through the dialog and
// through datalogger-cli, each export compared with the logger's memory.
#include "fetchbenchdlg.h"
#include "fetchbytes.h"
#include "ids.h"
#include "namedchild.h"
#include "ptyrunner.h"
#include "scopedenvironment.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace qdl;
using namespace qdl::fetch;
using namespace qdl::testing;
namespace fids = qdl::ids::fetch;

namespace {

// At the tool's pace a whole fetch takes about a minute: every block's last partial chunk
// waits out the reader's 200 ms interval. The tests shorten the interval unless the
// environment sets one (the paced run sets the tool's own 200 ms).
constexpr int kFetchLimitMs = 240000;

void UseShortReadIntervalUnlessSet() {
    if (!qEnvironmentVariableIsSet("DATALOGGER_FETCH_READ_INTERVAL_MS"))
        qputenv("DATALOGGER_FETCH_READ_INTERVAL_MS", "10");
}

class EmulatedQx {
public:
    EmulatedQx() {
        config.modelCode = QStringLiteral("590QX");
        config.sampleCount = 5000; // the rest of the memory reads as erased
        config.start = {2015, 6, 30, 8, 30, 15};
        config.interval = 60;
    }
    QString Start(int port) {
        sim::PtyRunnerOptions options;
        options.linkPath = dir.filePath(QStringLiteral("ttyUSB%1").arg(port));
        runner = std::make_unique<sim::PtyRunner>(std::make_unique<sim::LoggerEmulator>(config),
                                                  options);
        QString error;
        return runner->Start(&error) ? QString() : error;
    }
    Bytes Memory() {
        Bytes image;
        runner->WithEmulator([&](sim::LoggerEmulator& e) { image = e.Image(); });
        return image;
    }

    QTemporaryDir dir;
    sim::LoggerConfig config;
    std::unique_ptr<sim::PtyRunner> runner;
};

// Every line of the export against the memory: 264 blocks of 8-byte records (or the
// first rows of them), erased (0xFF) past the recording, the first value under TK2.
void ExpectExportIsTheMemory(const QByteArray& file, const Bytes& image,
                             const sim::LoggerConfig& config, std::size_t rows = 67584) {
    const QList<QByteArray> lines = file.split('\n');
    ASSERT_EQ(static_cast<std::size_t>(lines.size()),
              1 + rows + 1); // the title, the rows, nothing after the last
    EXPECT_EQ(lines[0], "ID\tDateTime\tTK1\tTK2\tTEMP.\tRH\t\r");
    EXPECT_TRUE(lines.back().isEmpty());
    const QDateTime start(QDate(config.start.year, config.start.month, config.start.day),
                          QTime(config.start.hour, config.start.minute, config.start.second));
    const auto value = [&](std::size_t record, int field, bool thermocouple) {
        const std::size_t at = record * 8 + static_cast<std::size_t>(field) * 2;
        const int v = at + 1 < image.size() ? image[at] | image[at + 1] << 8 : 0xFFFF;
        return thermocouple && v == 0xF448 ? QStringLiteral("----")
                                           : QString::number(v / 10.0, 'f', 1);
    };
    for (std::size_t t = 0; t < rows; ++t) {
        const QDateTime when = start.addSecs(static_cast<qint64>(t) * config.interval);
        const QString expected =
            QStringList{QString::number(t + 1),
                        QString::asprintf("%d-%d-%d %d:%d:%d", when.date().year(),
                                          when.date().month(), when.date().day(),
                                          when.time().hour(), when.time().minute(),
                                          when.time().second()),
                        value(t, 1, true),
                        value(t, 0, true),
                        value(t, 2, false),
                        value(t, 3, false),
                        QStringLiteral("\r")}
                .join(u'\t');
        if (QString::fromLatin1(lines[static_cast<qsizetype>(t + 1)]) != expected) {
            ADD_FAILURE() << "row " << t + 1 << ": " << lines[static_cast<qsizetype>(t + 1)].data()
                          << " instead of " << expected.toStdString();
            return;
        }
    }
}

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct CliRun {
    int exitCode = -1; // -1: crashed or did not end in time
    QString out, err;
};

// datalogger-cli as a child process in a folder of its own.
CliRun RunCli(const QStringList& args, const QString& folder) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DATALOGGER_INI_PATH"), folder + QStringLiteral("/remembered.ini"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(QDL_CLI_PATH), args);
    CliRun run;
    if (!process.waitForFinished(kFetchLimitMs)) {
        process.kill();
        process.waitForFinished(5000);
        return run;
    }
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    return run;
}

// Saves a picture of the window when FETCHBENCH_SHOT_DIR names a folder.
void Shoot(QWidget& w, const char* name) {
    const QString folder = qEnvironmentVariable("FETCHBENCH_SHOT_DIR");
    if (!folder.isEmpty())
        w.grab().save(QDir(folder).filePath(QString::fromLatin1(name)));
}

} // namespace

TEST(FetchE2e, WholeMemoryThroughTheDialog) {
    UseShortReadIntervalUnlessSet();
    EmulatedQx logger;
    ASSERT_EQ(logger.Start(3), QString());
    const QByteArray pattern = logger.dir.filePath(QStringLiteral("ttyUSB%d")).toUtf8();
    const ScopedEnvironment patternSet("DATALOGGER_PORT_PATTERN", pattern.constData());
    const QString exportPath = logger.dir.filePath(QStringLiteral("dialog.xls"));
    {
        CFetchbenchDlg dlg;
        QStringList messages;
        dlg.SetMessageHandler([&](const QString& text, const QString&) { messages << text; });
        dlg.SetFileChooser([&](const QString&) { return exportPath; });
        dlg.show();
        const auto control = [&](int id) { return NamedChild<QWidget>(dlg, fids::ObjectName(id)); };
        static_cast<QLineEdit*>(control(fids::kIdPortEdit))->setText(QStringLiteral("3"));
        QTest::mouseClick(control(fids::kIdOpen), Qt::LeftButton);
        EXPECT_EQ(static_cast<QLineEdit*>(control(fids::kIdStatusEdit))->text(),
                  "Open comport succeed!");
        Shoot(dlg, "fetchbench-before.png");
        QTest::mouseClick(control(fids::kIdGetData), Qt::LeftButton);
        (void)QTest::qWaitFor([&] { return dlg.Model().rowCount() != 0; }, kFetchLimitMs);
        Shoot(dlg, "fetchbench-after.png");
        dlg.resize(dlg.minimumSizeHint());
        Shoot(dlg, "fetchbench-small.png");
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
        ASSERT_EQ(dlg.Model().rowCount(), 67584);
        EXPECT_EQ(dlg.Session().BlockCount(), kBlockCount); // not given up
        EXPECT_TRUE(static_cast<QPlainTextEdit*>(control(fids::kIdHeaderEdit))
                        ->toPlainText()
                        .startsWith("Samprate:60 sec,\t\tDatetime:2015-6-30 8:30:15,"));
        QTest::mouseClick(control(fids::kIdExport), Qt::LeftButton);
    }
    ExpectExportIsTheMemory(ReadFile(exportPath), logger.Memory(), logger.config);
}

TEST(FetchE2e, WholeMemoryThroughTheCommandLine) {
    UseShortReadIntervalUnlessSet();
    EmulatedQx logger;
    ASSERT_EQ(logger.Start(5), QString());
    const QString exportPath = logger.dir.filePath(QStringLiteral("cli.xls"));
    const CliRun run = RunCli({QStringLiteral("fetch"), QStringLiteral("--port"),
                               logger.runner->LinkPath(), QStringLiteral("-o"), exportPath},
                              logger.dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.trimmed(), exportPath);
    EXPECT_TRUE(run.err.contains("Samprate:60 sec")) << run.err.toStdString();
    ExpectExportIsTheMemory(ReadFile(exportPath), logger.Memory(), logger.config);
}

// A fetch that cannot start or ends without data fails; nothing is written then.
TEST(FetchE2e, CommandLineFailures) {
    EmulatedQx logger;
    logger.config.recording = true; // refuses the header request; blocks get no answer
    ASSERT_EQ(logger.Start(2), QString());
    const QString out = logger.dir.filePath(QStringLiteral("never.xls"));
    struct Case {
        const char* name;
        QStringList args;
        int exitCode;
        const char* says;
    };
    const Case cases[] = {
        {"no port", {"fetch", "-o", out}, 1, "--port"},
        {"a stray argument", {"fetch", "now", "--port", "1", "-o", out}, 1, "unexpected"},
        {"no such device",
         {"fetch", "--port", logger.dir.filePath("ttyUSB9"), "-o", out},
         3,
         "can't open comport!"},
        {"a logger that does not answer",
         {"fetch", "--port", logger.runner->LinkPath(), "-o", out},
         6,
         "did not answer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = RunCli(c.args, logger.dir.path());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.says))) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
}

// The answer to the header request is lost: the request is repeated, and the header and
// the records are the logger's own (a 300 s interval). The logger then goes away during
// the blocks, which is reported as an unplug, with the records that arrived exported.
// (What the logger sent last may be lost with the line, as with a real unplug.)
TEST(FetchE2e, LostHeaderAnswerIsAskedAgainAndAnUnplugIsToldAsSuch) {
    EmulatedQx logger;
    logger.config.interval = 300;
    ASSERT_EQ(logger.Start(6), QString());
    logger.runner->WithEmulator([](sim::LoggerEmulator& e) {
        e.Faults().DropNextAnswers(1);   // the first header request
        e.Faults().UnplugAfterFrames(4); // its repeat, blocks 0 and 1 are answered
    });
    const Bytes memory = logger.Memory();
    const QString exportPath = logger.dir.filePath(QStringLiteral("cut.xls"));
    const CliRun run = RunCli({QStringLiteral("fetch"), QStringLiteral("--port"),
                               logger.runner->LinkPath(), QStringLiteral("-o"), exportPath},
                              logger.dir.path());
    EXPECT_EQ(run.exitCode, 6) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("Samprate:300 sec,")) << run.err.toStdString();
    const QRegularExpressionMatch told =
        QRegularExpression("the logger was unplugged after ([0-9]+) of 264 blocks; the ([0-9]+) "
                           "records that arrived are exported")
            .match(run.err);
    ASSERT_TRUE(told.hasMatch()) << run.err.toStdString();
    EXPECT_GE(told.captured(1).toInt(), 1);
    const int rows = told.captured(2).toInt();
    EXPECT_GE(rows, told.captured(1).toInt() * 256);
    ExpectExportIsTheMemory(ReadFile(exportPath), memory, logger.config,
                            static_cast<std::size_t>(rows));
}

TEST(FetchE2e, AnUnplugThroughTheDialogIsToldAsSuch) {
    EmulatedQx logger;
    ASSERT_EQ(logger.Start(4), QString());
    logger.runner->WithEmulator(
        [](sim::LoggerEmulator& e) { e.Faults().UnplugAfterFrames(3); }); // header, blocks 0, 1
    const QByteArray pattern = logger.dir.filePath(QStringLiteral("ttyUSB%d")).toUtf8();
    const ScopedEnvironment patternSet("DATALOGGER_PORT_PATTERN", pattern.constData());
    {
        CFetchbenchDlg dlg;
        QStringList messages;
        dlg.SetMessageHandler([&](const QString& text, const QString&) { messages << text; });
        dlg.show();
        const auto control = [&](int id) { return NamedChild<QWidget>(dlg, fids::ObjectName(id)); };
        static_cast<QLineEdit*>(control(fids::kIdPortEdit))->setText(QStringLiteral("4"));
        QTest::mouseClick(control(fids::kIdOpen), Qt::LeftButton);
        QTest::mouseClick(control(fids::kIdGetData), Qt::LeftButton);
        (void)QTest::qWaitFor([&] { return !messages.isEmpty(); }, 30000);
        EXPECT_EQ(messages, QStringList{QStringLiteral("The logger was unplugged!")});
        EXPECT_GE(dlg.Model().rowCount(), 256);
        EXPECT_TRUE(static_cast<QPlainTextEdit*>(control(fids::kIdHeaderEdit))
                        ->toPlainText()
                        .startsWith("Samprate:60 sec,"));
    }
}
