// The conventions scripts rely on: --version, where -o writes, an export that never
// overwrites its own data file, exit codes and messages of refusals made before anything
// is sent, warnings for clamped values, the settings configure prints, and JSON that
// Python's json module reads with numbers where numbers belong.
#include "clicheck.h"
#include "exitcodes.h"
#include "filecontents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <unistd.h>

namespace qdl::testing {
namespace {

using namespace qdl::cli;

// Both programs must print their own name and the build's QDL_VERSION on stdout and exit 0; the
// emulator is started with a plain QProcess because CliRunner only runs datalogger-cli.
TEST_F(CliCase, VersionOfBothPrograms) {
    const CliRun cliVersion = Run({"--version"});
    EXPECT_EQ(cliVersion.exitCode, kExitOk);
    EXPECT_EQ(cliVersion.out.trimmed(), QStringLiteral("datalogger-cli " QDL_VERSION));
    QProcess sim;
    sim.start(QStringLiteral(QDL_SIM_PATH), {QStringLiteral("--version")});
    // The wait is asserted so that an emulator which hangs ends the test, instead of its output
    // being read from an unfinished process.
    ASSERT_TRUE(sim.waitForFinished(30000));
    EXPECT_EQ(sim.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(sim.readAllStandardOutput()).trimmed(),
              QStringLiteral("loggersim " QDL_VERSION));
}

// The emulator's unplugged thermocouple exists on the 590 family's two probes only.
TEST(Loggersim, UnpluggedOptionIsChecked) {
    // Each list breaks --unplugged in its own way, for example channel 2 on the 590QX, whose
    // channels are 0 and 1, or a FIRST that is not a number on the V7260; all three must end with
    // exit 2 and the same usage text.
    for (const QStringList& args : {QStringList{"--model", "590B", "--unplugged", "0,1,2"},
                                    QStringList{"--model", "590QX", "--unplugged", "2,1,2"},
                                    QStringList{"--model", "V7260", "--unplugged", "1,x,2"}}) {
        QProcess sim;
        sim.start(QStringLiteral(QDL_SIM_PATH), args);
        ASSERT_TRUE(sim.waitForFinished(30000));
        // The joined arguments tell which of the three lists failed.
        EXPECT_EQ(sim.exitCode(), 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(sim.readAllStandardError().contains("--unplugged takes CH,FIRST,COUNT"));
    }
}

// Every spelling of the data file's own path is refused before anything is written, and
// the data file keeps every byte.
TEST_F(CliCase, ExportNeverOverwritesItsDataFile) {
    // The download writes the recording as the -o base name plus .AsmData, and every case below
    // tries to export onto this file.
    const QString data = cli.Path("A.AsmData");
    ASSERT_EQ(
        Run({"--demo", "download", "--instrument", "K63_00001", "-o", cli.Path("A")}).exitCode,
        kExitOk);
    // These are the bytes before any export; an empty file would let the later equality checks
    // pass without proving anything.
    const QByteArray before = Contents(data);
    ASSERT_FALSE(before.isEmpty());
    ASSERT_TRUE(QFile::link(data, cli.Path("link.AsmData")));
    ASSERT_TRUE(QFile::link(data, cli.Path("link.csv")));
    // QFile has no hard-link call, so POSIX link() gives the same file a second name, which a
    // comparison of path strings would not catch.
    ASSERT_EQ(::link(QFile::encodeName(data).constData(),
                     QFile::encodeName(cli.Path("hard.AsmData")).constData()),
              0);
    // here is a symbolic link to the scratch folder itself, so here/A.AsmData reaches the data
    // file through a linked folder.
    ASSERT_TRUE(QFile::link(cli.Path("."), cli.Path("here")));
    // A data file named like its CSV export: the default output is the file itself.
    ASSERT_TRUE(QFile::copy(data, cli.Path("B.csv")));
    const QByteArray csvNamed = Contents(cli.Path("B.csv"));
    // Every refused case must leave exactly these names behind, with no partial or temporary file.
    const QStringList files = cli.Files();

    // An empty source means the data file itself is the input; only the default-output case
    // exports B.csv instead.
    const struct {
        const char* label;
        QStringList args;
        QString source = {};
    } cases[] = {
        {"same path", {"-o", data}},
        {"./", {"-o", "./A.AsmData"}},
        {"../", {"-o", "../" + QFileInfo(data).dir().dirName() + "/A.AsmData"}},
        {"symbolic link", {"-o", "link.AsmData"}},
        {"symbolic link, csv", {"--format", "csv", "-o", "link.csv"}},
        {"hard link", {"-o", "hard.AsmData"}},
        {"linked folder", {"-o", "here/A.AsmData"}},
        {"default output", {"--format", "csv"}, "B.csv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QStringList args{"export"};
        args += c.args;
        // Relative spellings such as ./A.AsmData and ../<folder>/A.AsmData only reach the data
        // file because the program runs with the scratch folder as its working folder.
        args << (c.source.isEmpty() ? data : c.source);
        const CliRun r = Run(args);
        // kExitUsage is the exit 1 that refusals made before anything is written must give.
        EXPECT_EQ(r.exitCode, kExitUsage) << DescribeRun(r);
        EXPECT_TRUE(r.err.contains("the export would overwrite it")) << DescribeRun(r);
        EXPECT_EQ(Contents(data), before);
        // B.csv is checked in every case, not only in its own, so no spelling may touch the other
        // file either.
        EXPECT_EQ(Contents(cli.Path("B.csv")), csvNamed);
        EXPECT_EQ(cli.Files(), files);
    }
    // Another name beside it is fine.
    EXPECT_EQ(Run({"export", "-o", "B.xls", data}).exitCode, kExitOk);
    // The export under another name succeeds, and the data file it read must still keep every
    // byte.
    EXPECT_EQ(Contents(data), before);
}

TEST_F(CliCase, OutputFolders) {
    ASSERT_TRUE(QDir(cli.Path(".")).mkdir("out"));
    // Download into an existing folder: the default base name inside it.
    const CliRun into = Run({"--demo", "download", "--instrument", "590B_00007", "-o", "out"});
    ASSERT_EQ(into.exitCode, kExitOk) << DescribeRun(into);
    // Sorted by name, the .AsmData file comes before the .xls file, because both share the base
    // name and 'A' sorts before 'x'.
    const QStringList written = QDir(cli.Path("out")).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(written.size(), 2) << written.join(u' ').toStdString();
    // The default base name is the model followed by six two-digit fields: dashes separate the
    // first three, a space, then dots separate the last three.
    EXPECT_TRUE(QRegularExpression("^590B \\d\\d-\\d\\d-\\d\\d \\d\\d\\.\\d\\d\\.\\d\\d\\.AsmData$")
                    .match(written[0])
                    .hasMatch())
        << written[0].toStdString();
    EXPECT_TRUE(written[1].endsWith(".xls"));
    const QString data = cli.Path("out/" + written[0]);

    // Export into a folder, with or without the trailing slash.
    ASSERT_TRUE(QDir(cli.Path(".")).mkdir("text"));
    // Both spellings must produce text/<name>.csv. completeBaseName drops only the last suffix, so
    // .AsmData is replaced and the rest of the name stays.
    for (const QString& target : {QStringLiteral("text"), QStringLiteral("text/")}) {
        const CliRun r = Run({"export", "--format", "CSV", "-o", target, data});
        EXPECT_EQ(r.exitCode, kExitOk) << DescribeRun(r);
        EXPECT_TRUE(QFile::exists(cli.Path("text/" + QFileInfo(data).completeBaseName() + ".csv")));
    }

    // A folder that is not there: refused before the download starts, nothing written.
    const QStringList before = cli.Files();
    const CliRun missing =
        Run({"--demo", "download", "--instrument", "590B_00007", "-o", "nowhere/"});
    // A missing output folder gives kExitFile, not the usage code, and the message keeps the
    // trailing slash as it was typed.
    EXPECT_EQ(missing.exitCode, kExitFile) << DescribeRun(missing);
    EXPECT_EQ(missing.err.trimmed(), "datalogger-cli: -o: the folder nowhere/ does not exist")
        << DescribeRun(missing);
    // The absence of a Downloading line shows that the folder was checked before the download
    // began.
    EXPECT_FALSE(missing.err.contains("Downloading")) << DescribeRun(missing);
    const CliRun exportMissing = Run({"export", "-o", "nowhere/", data});
    EXPECT_EQ(exportMissing.exitCode, kExitFile) << DescribeRun(exportMissing);
    // Neither refusal may leave a new name in the scratch folder.
    EXPECT_EQ(cli.Files(), before);
}

TEST_F(CliCase, ExportToStandardOutputAndQuietRuns) {
    const QString base = cli.Path("w2");
    const CliRun quiet =
        Run({"--demo", "download", "--quiet", "--instrument", "W2_00002", "-o", base});
    ASSERT_EQ(quiet.exitCode, kExitOk) << DescribeRun(quiet);
    // With --quiet, stderr stays entirely empty, while stdout still lists what was written, one
    // line per file.
    EXPECT_TRUE(quiet.err.isEmpty()) << DescribeRun(quiet);
    EXPECT_EQ(quiet.out.split(u'\n', Qt::SkipEmptyParts).size(), 2); // the files written

    // --format in any case; - for standard output; --demo accepted and ignored.
    const CliRun file =
        Run({"--demo", "export", "--format", "Csv", "-o", cli.Path("w2.csv"), base + ".AsmData"});
    ASSERT_EQ(file.exitCode, kExitOk) << DescribeRun(file);
    // -o - sends the CSV to stdout. Its bytes must equal those of the file exported with --format
    // Csv, so neither the letter case nor the target changes the content.
    const CliRun piped = Run({"export", "--format", "CSV", "-o", "-", base + ".AsmData"});
    ASSERT_EQ(piped.exitCode, kExitOk) << DescribeRun(piped);
    EXPECT_EQ(piped.out.toUtf8(), Contents(cli.Path("w2.csv")));
    // The same rows as show --samples prints.
    EXPECT_EQ(Run({"show", "--demo", "--samples", base + ".AsmData"}).out, piped.out);
}

TEST_F(CliCase, JsonOfListAndShowReadsAsNumbers) {
    const CliRun list = Run({"--demo", "list", "--json"});
    ASSERT_EQ(list.exitCode, kExitOk) << DescribeRun(list);
    // JsonProblems reports what it finds wrong with a command's JSON, and the test wants it to
    // find nothing.
    EXPECT_EQ(JsonProblems("list", list.out), "");
    // Two demo models are downloaded, and each recording is checked in three JSON forms: the whole
    // summary, segment 1 alone, and that segment's samples.
    for (const char* name : {"PHOTOPROBE_00004", "W4_00003"}) {
        SCOPED_TRACE(name);
        const QString base = cli.Path(name);
        ASSERT_EQ(Run({"--demo", "download", "--instrument", name, "-o", base}).exitCode, kExitOk);
        const CliRun show = Run({"show", "--json", base + ".AsmData"});
        EXPECT_EQ(JsonProblems("show", show.out), "");
        const CliRun one = Run({"show", "--json", "--segment", "1", base + ".AsmData"});
        EXPECT_EQ(JsonProblems("show", one.out), "");
        const CliRun samples =
            Run({"show", "--samples", "--json", "--segment", "1", base + ".AsmData"});
        EXPECT_EQ(JsonProblems("samples", samples.out), "");
    }
}

// message is compared with the whole trimmed stderr, so an extra line or a changed word fails the
// case.
struct RefusalCase {
    const char* label;
    QStringList args;
    const char* message; // the whole error line
};

// Checks made before anything is sent: exit 1, the program's prefix, the option, and the
// dialog's own text; nothing sent, nothing remembered.
const RefusalCase kRefusals[] = {
    {"AlarmOrder",
     {"--demo", "configure", "--instrument", "590QX_00005", "--high-alarm", "1=5", "--low-alarm",
      "1=10"},
     "datalogger-cli: --high-alarm, --low-alarm: TK2 Temperature: High alarm must be larger "
     "than low alarm!"},
    {"AlarmOrderEqual",
     {"--demo", "configure", "--instrument", "590B_00007", "--high-alarm", "0=4", "--low-alarm",
      "0=4"},
     "datalogger-cli: --high-alarm, --low-alarm: Air Temperature: High alarm must be larger "
     "than low alarm!"},
    // Limits and delays that do not fit their fields are refused, not cut.
    {"FahrenheitLimitOf590B",
     {"--demo", "configure", "--instrument", "590B_00007", "--unit", "0=F", "--high-alarm",
      "0=200"},
     "datalogger-cli: --high-alarm 0=200: Enter an integer between -128 and 127 °F for the high "
     "alarm of Air Temperature."},
    {"HumidityLimitOf590B",
     {"--demo", "configure", "--instrument", "590B_00007", "--high-alarm", "1=300"},
     "datalogger-cli: --high-alarm 1=300: Enter an integer between -128 and 127 %RH for the "
     "high alarm of Relative Humidity."},
    {"LowLimitOf590B",
     {"--demo", "configure", "--instrument", "590B_00007", "--low-alarm", "0=-129", "--high-alarm",
      "0=10"},
     "datalogger-cli: --low-alarm 0=-129: Enter an integer between -128 and 127 °C for the low "
     "alarm of Air Temperature."},
    {"LimitOfK63",
     {"--demo", "configure", "--instrument", "K63_00001", "--high-alarm", "0=70000"},
     "datalogger-cli: --high-alarm 0=70000: Enter an integer between -32768 and 32767 ppm for "
     "the high alarm of CO2."},
    {"DelayInMinutes",
     {"--demo", "configure", "--instrument", "590B_00007", "--alarm-delay", "2000", "--time-unit",
      "minute"},
     "datalogger-cli: --alarm-delay 2000: Enter an integer between 0 and 1092 minutes for the "
     "alarm delay."},
    {"DelayRange",
     {"--demo", "configure", "--instrument", "590B_00007", "--alarm-delay", "10001"},
     "datalogger-cli: --alarm-delay: Enter an integer between 0 and 10000."},
    {"BadChannel",
     {"--demo", "configure", "--instrument", "590QX_00005", "--high-alarm", "4=50"},
     "datalogger-cli: --high-alarm: the alarms of channel 4 are not a setting of the 590QX"},
    {"SeveralLoggers",
     {"--demo", "configure", "--rate", "5"},
     "datalogger-cli: 7 loggers are connected (K63_00001, W2_00002, W4_00003, "
     "PHOTOPROBE_00004, 590QX_00005, V7260_00006, 590B_00007); name the one to write with "
     "--instrument or --port"},
};

// Lets gtest print a failing parameter by its label instead of as raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.label;
}

// CliCase supplies the runner and its scratch folder; the parameter supplies one refusal.
class Refusal : public CliCase, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, ExitsOneWithTheOptionAndTheDialogsText) {
    const CliRun r = Run(GetParam().args);
    EXPECT_EQ(r.exitCode, kExitUsage) << DescribeRun(r);
    EXPECT_EQ(r.err.trimmed(), QString::fromUtf8(GetParam().message)) << DescribeRun(r);
    EXPECT_TRUE(r.out.isEmpty()) << DescribeRun(r);
    // An empty scratch folder shows that the refused run wrote no remembered-settings file and no
    // other file.
    EXPECT_TRUE(cli.Files().isEmpty()) << cli.Files().join(u' ').toStdString();
}

// The labels become the test names, so each must be unique and made only of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cli, Refusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(CliCase, ReadingFromOneOfSeveralLoggersNeedsNoChoice) {
    // Seven demo loggers are connected, yet download without --instrument succeeds, unlike
    // configure in the SeveralLoggers refusal.
    const CliRun r = Run({"--demo", "download", "-o", cli.Path("first")});
    EXPECT_EQ(r.exitCode, kExitOk) << DescribeRun(r);
    // A dry run writes nothing either.
    EXPECT_EQ(Run({"--demo", "configure", "--dry-run"}).exitCode, kExitOk);
}

// warning is compared with the trimmed stderr of a dry run.
struct ClampCase {
    const char* instrument;
    QStringList options;
    const char* warning; // "" when none is due
};

// The first two cases are clamped with a warning: 90 minutes down to the 590QX's 60, and 1 second
// up to the K63's 2. The rest sit at the edges of their ranges, such as -128 and 127 on the 590B
// or 18 hours of alarm delay, and must pass silently.
const ClampCase kClamps[] = {
    {"590QX_00005",
     {"--rate", "90", "--time-unit", "minute"},
     "datalogger-cli: warning: --rate 90 is out of range for the 590QX; 60 minute is sent"},
    {"K63_00001",
     {"--rate", "1", "--time-unit", "second"},
     "datalogger-cli: warning: --rate 1 is out of range for the K63; 2 second is sent"},
    {"590B_00007", {"--low-alarm", "0=-128", "--high-alarm", "0=127"}, ""},
    {"590B_00007", {"--alarm-delay", "18", "--time-unit", "hour"}, ""},
    {"590QX_00005", {"--low-alarm", "0=-32768", "--rate", "5"}, ""},
};

// A remembered value is checked as one given here: what does not fit its field is
// refused with exit 1, naming the option that replaces it; nothing is sent or remembered.
TEST_F(CliCase, RememberedValuesThatDoNotFitAreRefusedToo) {
    // Each case writes remembered as the settings file, then configures with args that leave the
    // faulty remembered or default value in force.
    const struct {
        const char* name;
        QByteArray remembered;
        QStringList args;
        const char* message;
    } cases[] = {
        {"a 590B limit in °F",
         "[590BSAMPRATEINFO]\n590BSAMPRATE=2\n[590BCHANNELUNITINFO]\n590BCHANNELUNIT0=1\n"
         "[590BALARMINFO]\n590BAir TemperatureALARMHI=200\n",
         {"--instrument", "590B_00007", "--start", "manual"},
         "datalogger-cli: --high-alarm 0=200 (remembered): Enter an integer between -128 and 127 "
         "°F for the high alarm of Air Temperature."},
        // The remembered delay in a unit given here: 30 hours do not fit.
        {"a 590B delay in a new unit",
         "[590BSAMPRATEINFO]\n590BSAMPRATE=2\n[590BALARMDELAYTIMEINFO]\n590BALARMDELAYTIME=20\n",
         {"--instrument", "590B_00007", "--time-unit", "hour", "--rate", "1"},
         "datalogger-cli: --alarm-delay 20 (remembered): Enter an integer between 0 and 18 hours "
         "for the alarm delay."},
        // Nothing remembered yet: the default delay of 30 does not fit in hours.
        {"the default 590B delay in hours",
         "",
         {"--instrument", "590B_00007", "--time-unit", "hour"},
         "datalogger-cli: --alarm-delay 30 (default): Enter an integer between 0 and 18 hours "
         "for the alarm delay."},
        // TK1 reversed in the file while TK2 is configured.
        {"the other channel's pair",
         "[590QXSAMPRATEINFO]\n590QXSAMPRATE=2\n[590QXALARMINFO]\n590QXTK1 "
         "TemperatureALARMHI=-20\n590QXTK1 TemperatureALARMLOW=-10\n",
         {"--instrument", "590QX_00005", "--high-alarm", "1=80"},
         "datalogger-cli: --high-alarm, --low-alarm: TK1 Temperature: High alarm must be larger "
         "than low alarm!"},
    };
    // This is the file the program reads its remembered values from, inside the scratch folder;
    // each case overwrites it before running.
    const QString ini = cli.Path("remembered.ini");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            QFile f(ini);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.remembered);
        }
        // The dry run and the real run must refuse in the same way, so the check cannot depend on
        // the run reaching the write.
        for (const QStringList& mode : {QStringList{"--dry-run"}, QStringList{}}) {
            const CliRun r = Run(QStringList{"--demo", "configure"} + mode + c.args);
            EXPECT_EQ(r.exitCode, kExitUsage) << DescribeRun(r);
            EXPECT_EQ(r.err.trimmed(), QString::fromUtf8(c.message)) << DescribeRun(r);
            EXPECT_TRUE(r.out.isEmpty()) << DescribeRun(r);
            // The settings file keeps its bytes: a refused real run must remember nothing.
            EXPECT_EQ(Contents(ini), c.remembered);
        }
    }
}

// Prints the instrument together with the options, since several cases share one instrument.
void PrintTo(const ClampCase& c, std::ostream* os) {
    *os << c.instrument << ' ' << c.options.join(u' ').toStdString();
}

class Clamp : public CliCase, public ::testing::WithParamInterface<ClampCase> {};

// A dry run reports the warning without writing anything to the demo logger.
TEST_P(Clamp, WarnsWithTheOptionAndTheValueSent) {
    QStringList args{"--demo", "configure", "--dry-run", "--instrument",
                     QString::fromLatin1(GetParam().instrument)};
    args += GetParam().options;
    const CliRun r = Run(args);
    EXPECT_EQ(r.exitCode, kExitOk) << DescribeRun(r);
    EXPECT_EQ(r.err.trimmed(), QString::fromUtf8(GetParam().warning)) << DescribeRun(r);
}

// This gives names such as 590QX00005_0; the index keeps them unique, since 590B_00007 and
// 590QX_00005 each appear twice.
INSTANTIATE_TEST_SUITE_P(Demo, Clamp, ::testing::ValuesIn(kClamps), [](const auto& info) {
    return QString::fromLatin1(info.param.instrument).remove(u'_').toStdString() + "_" +
           std::to_string(info.index);
});

// The settings about to be written, field by field, with where each came from; the frame
// (or the logger's answer) stays the last line.
TEST_F(CliCase, ConfigurePrintsTheCompleteSettings) {
    // These are labels that must appear in each model's dry-run listing; the sets differ from
    // model to model.
    const struct {
        const char* instrument;
        QStringList labels;
    } models[] = {
        {"K63_00001",
         {"Clock:", "Date format:", "Sampling rate:", "Log time:", "Start:", "Memory full:",
          "Auto power-off:", "Channel 0 CO2", "Channel 1 Temperature",
          "Channel 2 Relative Humidity", "High alarm:", "Low alarm:"}},
        {"PHOTOPROBE_00004",
         {"Sampling rate:", "Memory full:", "Auto power-off:", "Channel 0 Illuminance", "Unit:"}},
        {"590QX_00005",
         {"Sampling rate:", "Memory full:", "LED flash cycle:", "Channel 0 TK1 Temperature",
          "Channel 1 TK2 Temperature", "High alarm:", "Low alarm:"}},
        {"590B_00007",
         {"Sampling rate:", "LED flash cycle:", "Record humidity:", "Alarm delay:",
          "Channel 0 Air Temperature", "Channel 1 Relative Humidity"}},
    };
    for (const auto& m : models) {
        SCOPED_TRACE(m.instrument);
        const QString name = QString::fromLatin1(m.instrument);
        // The rate is given here, so its line must name the option as its source, while Date
        // format, which is not given, says default.
        const CliRun dry = Run({"--demo", "configure", "--dry-run", "--instrument", name, "--rate",
                                "5", "--time-unit", "minute"});
        ASSERT_EQ(dry.exitCode, kExitOk) << DescribeRun(dry);
        // The first line names the instrument. The last line must be the frame: F0 FF followed by
        // one or more uppercase two-digit hex bytes separated by spaces.
        const QStringList lines = dry.out.trimmed().split(u'\n');
        EXPECT_TRUE(lines.first().startsWith("Settings for " + name)) << DescribeRun(dry);
        EXPECT_TRUE(QRegularExpression("^F0 FF( [0-9A-F]{2})+$").match(lines.last()).hasMatch())
            << DescribeRun(dry);
        for (const QString& label : m.labels)
            EXPECT_TRUE(dry.out.contains(label)) << label.toStdString() << '\n' << DescribeRun(dry);
        // Returns the first line whose trimmed text starts with label, with its runs of whitespace
        // collapsed so that column alignment does not matter, or an empty string when no line
        // matches.
        auto lineOf = [](const QString& out, const char* label) {
            for (const QString& l : out.split(u'\n'))
                if (l.trimmed().startsWith(QLatin1StringView(label)))
                    return l.simplified();
            return QString();
        };
        // The rate shows its length in seconds as well, 5 × 60 = 300, and then its source, option.
        EXPECT_EQ(lineOf(dry.out, "Sampling rate:"), "Sampling rate: 5 Minute (300 s) option");
        EXPECT_TRUE(lineOf(dry.out, "Date format:").endsWith(" default")) << DescribeRun(dry);

        // Written once, the values not given are the remembered ones from then on.
        ASSERT_EQ(Run({"--demo", "configure", "--instrument", name, "--start", "manual"}).exitCode,
                  kExitOk);
        // Nothing is given now, so the fields written by the previous configure must show as
        // remembered, and Start shows the Manual it set.
        const CliRun again = Run({"--demo", "configure", "--dry-run", "--instrument", name});
        EXPECT_TRUE(lineOf(again.out, "Date format:").endsWith(" remembered"))
            << DescribeRun(again);
        EXPECT_TRUE(lineOf(again.out, "Start:").endsWith("Manual remembered"))
            << DescribeRun(again);
    }
    // --quiet leaves the frame alone.
    const CliRun quiet =
        Run({"--demo", "configure", "--dry-run", "--quiet", "--instrument", "590QX_00005"});
    // With --quiet, the trimmed output holds no newline, so the frame is the only line left.
    EXPECT_EQ(quiet.out.trimmed().count(u'\n'), 0) << DescribeRun(quiet);
}

} // namespace
} // namespace qdl::testing
