// datalogger-cli end to end: every command as its own process against the demo loggers,
// checked by what it prints, what it writes and how it exits.
#include "clicheck.h"
#include "clirunner.h"
#include "exitcodes.h"
#include "instrumentid.h"
#include "modelcatalogue.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>

// Lets googletest print a QString in assertion failures as quoted text, for example "590QX" in
// quotes, instead of its default printing.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace qdl::testing {
namespace {

using namespace qdl::cli;

// One demo logger: its instrument name, a model code and a serial joined by the first underscore,
// and the number of segments a download of it must hold.
struct DemoLogger {
    const char* instrument;
    int segments;
};

// The demo set: one logger of each model, in the order 'list' shows them.
constexpr DemoLogger kDemo[] = {
    {"K63_00001", 1},   {"W2_00002", 3},    {"W4_00003", 3},   {"PHOTOPROBE_00004", 1},
    {"590QX_00005", 1}, {"V7260_00006", 1}, {"590B_00007", 1},
};

// googletest builds a fresh fixture for each test, so each test gets its own CliRunner folder, and
// Files() sees only what that test's runs wrote.
class CliTest : public ::testing::Test {
protected:
    // An assertion failing in SetUp skips the test body, so no command runs with a runner that is
    // not valid.
    void SetUp() override { ASSERT_TRUE(cli.IsValid()); }

    // Each env entry is either "NAME=value", which sets the variable, or a bare "NAME", which
    // removes it for this run only.
    CliRun Run(const QStringList& args, const QStringList& env = {}) const {
        return cli.Run(args, env);
    }

    // show --json of a data file, checked to be JSON.
    QJsonObject ShowJson(const QString& file) const {
        // The checks here use EXPECT rather than ASSERT, so a failure is recorded but an object is
        // still returned.
        const CliRun r = Run({"show", "--json", file});
        EXPECT_EQ(r.exitCode, kExitOk) << Describe(r);
        const QJsonDocument doc = ParseJson(r.out);
        EXPECT_TRUE(doc.isObject()) << Describe(r);
        // When the output is not a JSON object, this is an empty object, so later field checks
        // fail instead of reading garbage.
        return doc.object();
    }

    CliRunner cli;
};

// Rows are matched to kDemo by index, so this also checks that list prints the loggers in kDemo's
// order.
TEST_F(CliTest, ListJsonNamesEveryDemoLogger) {
    const CliRun r = Run({"--demo", "list", "--json"});
    ASSERT_EQ(r.exitCode, kExitOk) << Describe(r);
    const QJsonDocument doc = ParseJson(r.out);
    ASSERT_TRUE(doc.isArray()) << Describe(r);
    const QJsonArray rows = doc.array();
    // There must be exactly seven rows, one per demo logger.
    ASSERT_EQ(rows.size(), std::size(kDemo));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QJsonObject row = rows[i].toObject();
        const QString name = QString::fromLatin1(kDemo[i].instrument);
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(row["instrument"].toString(), name);
        // section(u'_', 0, 0) keeps the text before the first underscore, and section(u'_', 1)
        // keeps the rest. Example: "590QX_00005" splits into "590QX" and "00005".
        EXPECT_EQ(row["model"].toString(), name.section(u'_', 0, 0));
        EXPECT_EQ(row["serialNumber"].toString(), name.section(u'_', 1));
        // The demo logger at index i is expected on a path ending in ttyUSB<i>. Example: the fifth
        // row, index 4, ends in "ttyUSB4".
        EXPECT_TRUE(row["devicePath"].toString().endsWith(QStringLiteral("ttyUSB%1").arg(i)));
        // The line speed printed must match the catalogue entry for the model part of the name.
        // The ASSERT ends the whole test if a demo model is missing from the catalogue.
        const ModelInfo* model = InstrumentId::Parse(name).Model();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(row["lineSpeed"].toInt(), model->lineSpeed);
    }
    // The demo's temporary loggers leave nothing behind in the caller's folder.
    EXPECT_TRUE(cli.Files().isEmpty()) << cli.Files().join(u' ').toStdString();
}

// A port number given with --demo names the demo's link, not the machine's ttyUSB node.
// The whole fetch is not needed: once it runs, the port was the demo's.
TEST_F(CliTest, FetchByPortNumberReachesTheDemoLogger) {
    // The 590QX's index in kDemo, 4, is the port number list gives it, because list follows
    // kDemo's order.
    const auto qx = std::find_if(std::begin(kDemo), std::end(kDemo), [](const DemoLogger& d) {
        return QLatin1StringView(d.instrument).startsWith(QLatin1StringView("590QX_"));
    });
    ASSERT_NE(qx, std::end(kDemo));
    // Pointer difference gives the index. Example: qx - begin = 4, which becomes the text "4".
    const QString port = QString::number(qx - std::begin(kDemo));
    // The run is interrupted once the cue "Fetching from " shows up, so the test does not wait for
    // a full fetch. The output file path lies inside the test folder.
    const CliRun r = cli.RunAndInterrupt(
        {"fetch", "--demo", "--port", port, "-o", cli.Path(QStringLiteral("qx.xls"))}, {},
        QStringLiteral("Fetching from "));
    // Any exit code except kExitPort means the port number was resolved, even though the run was
    // interrupted.
    EXPECT_NE(r.exitCode, kExitPort) << Describe(r);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Fetching from "))) << Describe(r);
    // The message names the port it fetches from, and that port must not be a /dev/ttyUSB node of
    // the machine.
    EXPECT_FALSE(r.err.contains(QStringLiteral("Fetching from /dev/ttyUSB"))) << Describe(r);
}

// Lets googletest name a DemoLogger parameter by its instrument in failure output.
void PrintTo(const DemoLogger& d, std::ostream* os) {
    *os << d.instrument;
}

// Runs WritesAFileThatShowReads once for each entry of kDemo, with a fresh CliTest folder each
// time.
class DownloadEveryModel : public CliTest, public ::testing::WithParamInterface<DemoLogger> {};

TEST_P(DownloadEveryModel, WritesAFileThatShowReads) {
    const QString name = QString::fromLatin1(GetParam().instrument);
    const QString base = cli.Path(name);
    // With --csv, one download writes three files from the same base path: .AsmData, .xls and
    // .csv.
    const CliRun r = Run({"--demo", "download", "--instrument", name, "-o", base, "--csv"});
    ASSERT_EQ(r.exitCode, kExitOk) << Describe(r);
    // Standard output lists the written paths one per line in this exact order. SkipEmptyParts
    // drops the empty piece after the final newline.
    EXPECT_EQ(r.out.split(u'\n', Qt::SkipEmptyParts),
              QStringList({base + ".AsmData", base + ".xls", base + ".csv"}));
    for (const char* suffix : {".AsmData", ".xls", ".csv"})
        EXPECT_TRUE(QFile::exists(base + suffix)) << suffix;

    // The show output is parsed here and also handed to checkjson.py in "show" mode. An empty
    // string means the JSON passed that check.
    const QJsonObject shown = ShowJson(base + ".AsmData");
    EXPECT_EQ(JsonProblems("show", Run({"show", "--json", base + ".AsmData"}).out), "");
    EXPECT_EQ(shown["instrument"].toString(), name);
    // Segment counts come from kDemo: 3 for W2 and W4, 1 for every other model.
    EXPECT_EQ(shown["segmentCount"].toInt(), GetParam().segments);
    EXPECT_GT(shown["sampleCount"].toDouble(), 0);
    const QJsonArray segments = shown["segments"].toArray();
    ASSERT_EQ(segments.size(), GetParam().segments);
    // The file carries the model's channel names, in the catalogue's order.
    const ModelInfo* model = InstrumentId::Parse(name).Model();
    ASSERT_NE(model, nullptr);
    const QJsonArray channels = segments[0].toObject()["channels"].toArray();
    ASSERT_GT(channels.size(), 0);
    // The file may hold between 1 and the catalogue's channelCount channels, and each name at
    // index c must equal names[c].
    ASSERT_LE(channels.size(), model->channels.channelCount);
    for (qsizetype c = 0; c < channels.size(); ++c)
        EXPECT_EQ(channels[c].toObject()["name"].toString(),
                  model->channels.names[static_cast<std::size_t>(c)]);

    // The plain summary, and an export of the saved file.
    const CliRun plain = Run({"show", base + ".AsmData"});
    EXPECT_EQ(plain.exitCode, kExitOk) << Describe(plain);
    // The plain, non-JSON summary begins with the instrument name.
    EXPECT_TRUE(plain.out.startsWith(name)) << Describe(plain);
    // Exporting the saved .AsmData file to CSV must give the same bytes as the CSV written during
    // the download.
    const CliRun exported =
        Run({"export", "--format", "csv", "-o", cli.Path("again.csv"), base + ".AsmData"});
    EXPECT_EQ(exported.exitCode, kExitOk) << Describe(exported);
    QFile a(base + ".csv"), b(cli.Path("again.csv"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll()) << "the saved file exports as the download did";
}

// Test names are the instrument names with underscores removed. Example: "590QX_00005" becomes
// "590QX00005".
INSTANTIATE_TEST_SUITE_P(
    Demo, DownloadEveryModel, ::testing::ValuesIn(kDemo), [](const auto& info) {
        return QString::fromLatin1(info.param.instrument).remove(u'_').toStdString();
    });

// Settings frames as configure --dry-run prints them. Offsets are the frame's byte
// positions; the clock bytes are left alone.
struct FrameCase {
    // The demo logger the configure command targets.
    const char* instrument;
    QStringList options;
    int length;
    // Pairs of frame offset and the exact byte value expected there.
    std::vector<std::pair<int, std::uint8_t>> bytes;       // exact bytes
    // Each entry holds an offset, a mask, and whether every masked bit must be set (true) or clear
    // (false).
    std::vector<std::tuple<int, std::uint8_t, bool>> bits; // byte, mask, set
};

// Multi-byte fields are stored low byte first. Example: 7200 = 0x1C20 gives 0x20 then 0x1C. The
// 90-minute case is clamped to 60 minutes = 3600 s = 0x0E10, which gives bytes 0x10, 0x0E. The
// K63's 1 s is raised to 2, which gives bytes 2, 0. A low alarm of -5 is 0xFFFB in 16-bit two's
// complement, which gives 0xFB, 0xFF. A high alarm of 2000 = 0x07D0 gives 0xD0, 0x07. Frames are
// 15 bytes for K63 and PHOTOPROBE, 18 for the 590B and 20 for the 590QX and V7260.
const FrameCase kFrames[] = {
    // Interval 10 minutes = 600 s = 0x0258; manual start, Year/Month/Day.
    {"K63_00001",
     {"--rate", "10", "--time-unit", "minute", "--start", "manual", "--date-format", "ymd"},
     15,
     {{2, 0x58}, {3, 0x02}},
     {{14, 0x80, false}, {14, 0x03, false}}},
    {"PHOTOPROBE_00004",
     {"--rate", "10", "--time-unit", "minute", "--start", "manual", "--date-format", "ymd"},
     15,
     {{2, 0x58}, {3, 0x02}, {11, 0}, {12, 0}, {13, 0}, {14, 0}},
     {{10, 0x04, false}, {10, 0x30, false}}},
    {"590QX_00005",
     {"--rate", "10", "--time-unit", "minute", "--start", "manual", "--date-format", "ymd"},
     20,
     {{4, 0x58}, {5, 0x02}},
     {{2, 0x08, false}, {2, 0x03, false}}},
    {"V7260_00006",
     {"--rate", "10", "--time-unit", "minute", "--start", "manual", "--date-format", "ymd"},
     20,
     {{4, 0x58}, {5, 0x02}},
     {{2, 0x08, false}, {2, 0x03, false}}},
    {"590B_00007",
     {"--rate", "10", "--time-unit", "minute", "--start", "manual", "--date-format", "ymd"},
     18,
     {{4, 0x58}, {5, 0x02}},
     {{2, 0x08, false}, {2, 0x03, false}}},
    // 2 hours = 7200 s = 0x1C20; automatic start; Day/Month/Year (1).
    {"K63_00001",
     {"--rate", "2", "--time-unit", "hour", "--start", "auto", "--date-format", "dmy"},
     15,
     {{2, 0x20}, {3, 0x1C}},
     {{14, 0x80, true}, {14, 0x01, true}, {14, 0x02, false}, {14, 0x04, false}}},
    {"PHOTOPROBE_00004",
     {"--rate", "2", "--time-unit", "hour", "--start", "auto", "--date-format", "dmy"},
     15,
     {{2, 0x20}, {3, 0x1C}},
     {{10, 0x04, true}, {10, 0x10, true}, {10, 0x20, false}, {10, 0xC0, false}}},
    {"590QX_00005",
     {"--rate", "2", "--time-unit", "hour", "--start", "auto", "--date-format", "dmy"},
     20,
     {{4, 0x20}, {5, 0x1C}},
     {{2, 0x08, true}, {2, 0x01, true}, {2, 0x02, false}, {2, 0x80, false}}},
    // The delay in hours too: the default 30 would not fit the field's 18 hours.
    {"590B_00007",
     {"--rate", "2", "--time-unit", "hour", "--start", "auto", "--date-format", "dmy",
      "--alarm-delay", "1"},
     18,
     {{4, 0x20}, {5, 0x1C}},
     {{2, 0x08, true}, {2, 0x01, true}, {2, 0x02, false}, {2, 0x80, false}}},
    // Clamping: the K63 takes no rate under 2 s; minutes stop at 60.
    {"K63_00001", {"--rate", "1", "--time-unit", "second"}, 15, {{2, 2}, {3, 0}}, {}},
    {"590QX_00005", {"--rate", "90", "--time-unit", "minute"}, 20, {{4, 0x10}, {5, 0x0E}}, {}},
    // Units: a unit flag for the second unit of the flagged channel.
    {"K63_00001", {"--unit", "1=F"}, 15, {}, {{14, 0x40, true}}},
    {"PHOTOPROBE_00004", {"--unit", "0=FC"}, 15, {}, {{10, 0x08, true}}},
    {"590QX_00005", {"--unit", "0=F"}, 20, {}, {{2, 0x04, true}}},
    {"590QX_00005", {"--unit", "0=C"}, 20, {}, {{2, 0x04, false}}},
    // Alarms: limits as typed (two's complement) and their switches.
    {"590QX_00005",
     {"--low-alarm", "0=-5", "--high-alarm", "1=30", "--high-alarm", "0=off", "--low-alarm",
      "1=off"},
     20,
     {{6, 0xFB}, {7, 0xFF}, {12, 30}, {13, 0}, {3, 0x09}},
     {}},
    {"590B_00007",
     {"--rate", "5", "--time-unit", "minute", "--alarm-delay", "2", "--high-alarm", "1=90"},
     18,
     {{9, 90}, {16, 120}, {17, 0}},
     {{3, 0x08, true}}},
    {"K63_00001", {"--high-alarm", "0=2000"}, 15, {{4, 0xD0}, {5, 0x07}}, {{14, 0x08, true}}},
    // LED cycle and humidity recording of the 590 family.
    {"590QX_00005", {"--led", "30"}, 20, {}, {{2, 0x60, true}}},
    {"590B_00007", {"--led", "off", "--humidity", "no"}, 18, {}, {{2, 0x70, false}}},
};

// Names a FrameCase in failure output by its instrument and its options joined with spaces.
void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.instrument << ' ' << c.options.join(u' ').toStdString();
}

// Runs PrintsTheFrameAndWritesNothing once for each entry of kFrames.
class DryRunFrame : public CliTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(DryRunFrame, PrintsTheFrameAndWritesNothing) {
    const FrameCase& c = GetParam();
    // The case's options are added after the instrument, so the same command shape is used for
    // every model.
    QStringList args{"--demo", "configure", "--dry-run", "--instrument",
                     QString::fromLatin1(c.instrument)};
    args += c.options;
    // The runner points remembered.ini into the test folder, so an empty Files() at the end also
    // shows the dry run saved no settings.
    const CliRun r = Run(args);
    ASSERT_EQ(r.exitCode, kExitOk) << Describe(r);
    // The frame is the last line, after the settings it carries.
    const QString line = LastLine(r.out);
    // The whole line must be uppercase hex pairs separated by single spaces, so that a settings
    // line printed last fails here rather than being parsed as a frame.
    ASSERT_TRUE(
        QRegularExpression(QStringLiteral("^[0-9A-F]{2}( [0-9A-F]{2})*$")).match(line).hasMatch())
        << Describe(r);
    const QStringList hex = line.split(u' ');
    // The number of bytes per model is fixed (see kFrames), so a frame of the wrong model fails
    // here before any offset is read.
    ASSERT_EQ(hex.size(), c.length);
    std::vector<std::uint8_t> frame;
    for (const QString& h : hex)
        frame.push_back(static_cast<std::uint8_t>(h.toUInt(nullptr, 16)));
    // Every frame begins with 0xF0 0xFF, whatever the model and options.
    EXPECT_EQ(frame[0], 0xF0);
    EXPECT_EQ(frame[1], 0xFF);
    for (const auto& [at, value] : c.bytes)
        EXPECT_EQ(frame[static_cast<std::size_t>(at)], value)
            << "byte " << at << ": " << line.toStdString();
    // The masked byte must equal the whole mask when set is true and 0 when it is false. Example:
    // mask 0x03 with false needs both low bits clear.
    for (const auto& [at, mask, set] : c.bits)
        EXPECT_EQ(frame[static_cast<std::size_t>(at)] & mask, set ? mask : 0)
            << "byte " << at << " mask " << int(mask) << ": " << line.toStdString();
    // A dry run sends nothing and remembers nothing.
    EXPECT_TRUE(cli.Files().isEmpty()) << cli.Files().join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Demo, DryRunFrame, ::testing::ValuesIn(kFrames), [](const auto& info) {
    return QString::fromLatin1(info.param.instrument).remove(u'_').toStdString() + "_" +
           std::to_string(info.index);
});

// Checks that a real, not dry-run, configure is remembered, reaches the demo logger, and comes
// back in the next download.
TEST_F(CliTest, ConfiguredSettingsShowInTheNextDownload) {
    const CliRun set = Run({"--demo", "configure", "--instrument", "590QX_00005", "--rate", "5",
                            "--time-unit", "second", "--unit", "0=F", "--start", "manual"});
    ASSERT_EQ(set.exitCode, kExitOk) << Describe(set);
    // With a manual start, the last line tells the user to press a button to begin recording.
    EXPECT_EQ(LastLine(set.out),
              "To start the recording session press any button on the DATA LOGGER.");
    // This is the path Execute passes in DATALOGGER_INI_PATH, so the settings were remembered in
    // the test folder.
    EXPECT_TRUE(QFile::exists(cli.Path("remembered.ini")));

    const CliRun got =
        Run({"--demo", "download", "--instrument", "590QX_00005", "-o", cli.Path("after")});
    ASSERT_EQ(got.exitCode, kExitOk) << Describe(got);
    const QJsonObject shown = ShowJson(cli.Path("after.AsmData"));
    const QJsonObject segment = shown["segments"].toArray()[0].toObject();
    // The downloaded segment carries the 5-second interval that was just configured.
    EXPECT_EQ(segment["intervalSeconds"].toInt(), 5);
    const QJsonObject tk1 = segment["channels"].toArray()[0].toObject();
    // Channel 0 reports in °F, the unit set with 0=F, while its base unit stays °C.
    EXPECT_EQ(tk1["unit"].toString(), QStringLiteral("\u00B0F")) << Describe(got);
    EXPECT_EQ(tk1["baseUnit"].toString(), QStringLiteral("\u00B0C")) << Describe(got);
    // The average in both units: °F = °C × 9 / 5 + 32.
    const QJsonObject average = tk1["average"].toObject();
    // Example: a base average of 20 °C must show as 68 °F, within 0.01.
    EXPECT_NEAR(average["value"].toDouble(), average["baseValue"].toDouble() * 9 / 5 + 32, 0.01);

    // The remembered settings are the next command's starting point: a dry run that
    // changes nothing else still sends 5 s and the unit flag.
    const CliRun again = Run({"--demo", "configure", "--dry-run", "--instrument", "590QX_00005"});
    ASSERT_EQ(again.exitCode, kExitOk) << Describe(again);
    // Bytes 4 and 5 hold the interval low byte first, 0x05 0x00 = 5 s. Bit 0x04 of byte 2 is the
    // unit flag seen in kFrames' "0=F" case.
    const QStringList hex = LastLine(again.out).split(u' ');
    ASSERT_EQ(hex.size(), 20);
    EXPECT_EQ(hex[4], "05");
    EXPECT_EQ(hex[5], "00");
    EXPECT_TRUE(hex[2].toUInt(nullptr, 16) & 0x04);
}

// A logger to start automatically, with the last line configure must print for it.
struct AutoStartCase {
    const char* instrument;
    const char* running; // the acknowledgement of an automatic start
};

// The K63's acknowledgement text differs from that of the other four models, so each case carries
// its own expected text.
const AutoStartCase kAutoStart[] = {
    {"K63_00001", "DATA LOGGER l\u00E4uft."},   {"PHOTOPROBE_00004", "DATA LOGGER is running."},
    {"590QX_00005", "DATA LOGGER is running."}, {"V7260_00006", "DATA LOGGER is running."},
    {"590B_00007", "DATA LOGGER is running."},
};

void PrintTo(const AutoStartCase& c, std::ostream* os) {
    *os << c.instrument;
}

class AutoStart : public CliTest, public ::testing::WithParamInterface<AutoStartCase> {};

TEST_P(AutoStart, RecordingLoggerRefusesTheDownloadUntilStoppedBySettings) {
    const QString name = QString::fromUtf8(GetParam().instrument);
    // After configure with an automatic start, the demo logger counts as recording for the
    // following commands of this test.
    const CliRun set = Run({"--demo", "configure", "--instrument", name, "--start", "auto"});
    ASSERT_EQ(set.exitCode, kExitOk) << Describe(set);
    EXPECT_EQ(LastLine(set.out), QString::fromUtf8(GetParam().running));
    // This snapshot already includes remembered.ini from the configure run, so the refused
    // download is checked for adding nothing to it.
    const QStringList before = cli.Files();

    const CliRun refused = Run({"--demo", "download", "--instrument", name, "-o", cli.Path("x")});
    // A download from a recording logger ends with kExitLogging and tells the user how to stop it.
    EXPECT_EQ(refused.exitCode, kExitLogging) << Describe(refused);
    EXPECT_TRUE(
        refused.err.contains(QStringLiteral("The logger is logging! Push and keep holding")))
        << Describe(refused);
    EXPECT_EQ(cli.Files(), before) << "nothing written";

    // New settings with a manual start stop the recording; the memory reads again.
    ASSERT_EQ(Run({"--demo", "configure", "--instrument", name, "--start", "manual"}).exitCode,
              kExitOk);
    // The same download command that was refused now succeeds with exit code kExitOk.
    const CliRun read = Run({"--demo", "download", "--instrument", name, "-o", cli.Path("x")});
    EXPECT_EQ(read.exitCode, kExitOk) << Describe(read);
}

INSTANTIATE_TEST_SUITE_P(Demo, AutoStart, ::testing::ValuesIn(kAutoStart), [](const auto& info) {
    return QString::fromLatin1(info.param.instrument).remove(u'_').toStdString();
});

// Checks that an interrupted download prints no paths and leaves no partial files.
TEST_F(CliTest, InterruptedDownloadWritesNothing) {
    // Paced, the W4's memory takes many seconds: long enough to be interrupted.
    const CliRun r = cli.RunAndInterrupt(
        {"--demo", "download", "--progress", "--instrument", "W4_00003", "-o", cli.Path("w4")},
        {"DATALOGGER_DEMO_PACING=1"}, QStringLiteral("progress"));
    EXPECT_EQ(r.exitCode, kExitInterrupted) << Describe(r);
    EXPECT_TRUE(r.err.contains("interrupted; nothing written")) << Describe(r);
    // Standard output, where a finished download lists its files, stays empty.
    EXPECT_TRUE(r.out.isEmpty()) << Describe(r);
    EXPECT_TRUE(cli.Files().isEmpty()) << cli.Files().join(u' ').toStdString();
}

// A command line that must fail, with its exit code and a piece of its stderr. The label becomes
// the test name.
struct FailureCase {
    const char* label;
    QStringList args;
    int exitCode;
    const char* message; // a part of stderr
};

// Argument errors exit with kExitUsage, a logger that cannot be found with kExitNoInstrument, and
// unreadable or unwritable files with kExitFile. Relative paths such as "missing.AsmData" resolve
// inside the test's own folder.
const FailureCase kFailures[] = {
    {"NoCommand", {}, kExitUsage, "Usage: datalogger-cli"},
    {"UnknownCommand", {"frob"}, kExitUsage, "unknown command 'frob'"},
    {"UnknownOption", {"--demo", "download", "--bogus"}, kExitUsage, "bogus"},
    {"RateNotANumber",
     {"--demo", "configure", "--instrument", "590QX_00005", "--rate", "abc"},
     kExitUsage,
     "--rate"},
    {"LedOutOfRange",
     {"--demo", "configure", "--instrument", "590QX_00005", "--led", "15"},
     kExitUsage,
     "--led"},
    {"WhenFullOn590QX",
     {"--demo", "configure", "--instrument", "590QX_00005", "--when-full", "stop"},
     kExitUsage,
     "--when-full"},
    {"LedOnK63",
     {"--demo", "configure", "--instrument", "K63_00001", "--led", "10"},
     kExitUsage,
     "--led"},
    {"AlarmDelayOn590QX",
     {"--demo", "configure", "--instrument", "590QX_00005", "--alarm-delay", "3"},
     kExitUsage,
     "--alarm-delay"},
    {"UnitNotOffered",
     {"--demo", "configure", "--instrument", "590QX_00005", "--unit", "0=K"},
     kExitUsage,
     "--unit"},
    {"UnitOfMissingChannel",
     {"--demo", "configure", "--instrument", "K63_00001", "--unit", "7=F"},
     kExitUsage,
     "--unit"},
    {"AlarmNotANumber",
     {"--demo", "configure", "--instrument", "590QX_00005", "--high-alarm", "0=hot"},
     kExitUsage,
     "--high-alarm"},
    {"DateFormat",
     {"--demo", "configure", "--instrument", "590QX_00005", "--date-format", "ydm"},
     kExitUsage,
     "--date-format"},
    {"AlarmDelayOutOfRange",
     {"--demo", "configure", "--instrument", "590B_00007", "--alarm-delay", "20000"},
     kExitUsage,
     "--alarm-delay: Enter an integer between 0 and 10000."},
    {"HighAlarmUnderLow",
     {"--demo", "configure", "--instrument", "590QX_00005", "--high-alarm", "0=5", "--low-alarm",
      "0=10"},
     kExitUsage,
     "--high-alarm, --low-alarm: TK1 Temperature: High alarm must be larger than low alarm!"},
    {"SettingsOfW2",
     {"--demo", "configure", "--instrument", "W2_00002"},
     kExitUsage,
     "the W2 takes no settings"},
    {"UnknownInstrument",
     {"--demo", "download", "--instrument", "590QX_99999"},
     kExitNoInstrument,
     "no logger 590QX_99999 found"},
    {"UnknownPort",
     {"--demo", "download", "--port", "42"},
     kExitNoInstrument,
     "no logger on port 42"},
    {"InstrumentAndPort",
     {"--demo", "download", "--instrument", "K63_00001", "--port", "0"},
     kExitUsage,
     "not both"},
    {"DownloadStrayArgument", {"--demo", "download", "extra"}, kExitUsage, "unexpected argument"},
    {"OutputFolderMissing",
     {"--demo", "download", "--instrument", "K63_00001", "-o", "missing/folder/base"},
     kExitFile,
     "missing/folder/base.AsmData"},
    {"ShowMissingFile", {"show", "missing.AsmData"}, kExitFile, "missing.AsmData"},
    {"ShowNoFile", {"show"}, kExitUsage, "exactly one data file"},
    {"ExportBadFormat", {"export", "--format", "pdf", "any.AsmData"}, kExitUsage, "--format"},
    {"ExportMissingFile", {"export", "missing.AsmData"}, kExitFile, "missing.AsmData"},
};

// Names a FailureCase in failure output by its arguments joined with spaces.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.args.join(u' ').toStdString();
}

class Failure : public CliTest, public ::testing::WithParamInterface<FailureCase> {};

// Every failure must also leave the folder empty. For OutputFolderMissing, this means no partial
// output and no remembered.ini.
TEST_P(Failure, ExitsWithItsCodeAndWritesNothing) {
    const FailureCase& c = GetParam();
    const CliRun r = Run(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << Describe(r);
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << Describe(r);
    EXPECT_TRUE(cli.Files().isEmpty()) << cli.Files().join(u' ').toStdString();
}

// The label is used as-is for the test name, so each label must be unique and made of characters
// googletest accepts.
INSTANTIATE_TEST_SUITE_P(Cli, Failure, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.label); });

// Files that are not data files: refused with the reader's message, never a crash.
TEST_F(CliTest, ShowRefusesWhatIsNotADataFile) {
    // Three files that are not data files: plain text, an empty file, and 4096 zero bytes.
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"text.AsmData", "just some text, not a data file\n"},
        {"empty.AsmData", {}},
        {"zeros.AsmData", QByteArray(4096, '\0')},
    };
    // Each QFile is closed when it leaves scope at the end of its iteration, so the bytes are on
    // disk before any command reads them.
    for (const auto& f : files) {
        QFile file(cli.Path(f.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(f.bytes);
    }
    // This snapshot holds the three files, so any file a refused command writes, such as out.xls,
    // shows up as a difference.
    const QStringList before = cli.Files();
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        // Each file is tried with the plain summary, with the JSON summary and with an export. All
        // three must exit with kExitFile and print nothing to stdout.
        for (const QStringList& args :
             {QStringList{"show", cli.Path(f.name)},
              QStringList{"show", "--json", cli.Path(f.name)},
              QStringList{"export", "-o", cli.Path("out.xls"), cli.Path(f.name)}}) {
            const CliRun r = Run(args);
            EXPECT_EQ(r.exitCode, kExitFile) << Describe(r);
            EXPECT_TRUE(r.out.isEmpty()) << Describe(r);
        }
    }
    // The text file is refused with the reader's own message.
    EXPECT_TRUE(Run({"show", cli.Path("text.AsmData")}).err.contains("Invalid Format!"));
    EXPECT_EQ(cli.Files(), before);
}

} // namespace
} // namespace qdl::testing
