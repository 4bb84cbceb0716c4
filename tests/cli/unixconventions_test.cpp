// What a shell script and cron expect of a command-line program: "-" for a data file on
// standard input, SIGTERM ending a command with 143, progress only on a terminal unless
// asked for, and painting commands that say nothing on stderr without a desktop session.
#include "clicheck.h"
#include "exitcodes.h"
#include "filecontents.h"

#include <csignal>

namespace qdl::testing {
namespace {

using namespace qdl::cli;

class StandardStreams : public CliCase {
protected:
    void SetUp() override {
        CliCase::SetUp();
        const CliRun made = Run(
            {"--demo", "download", "--quiet", "--instrument", "W2_00002", "-o", cli.Path("w2")});
        ASSERT_EQ(made.exitCode, kExitOk) << DescribeRun(made);
        data = cli.Path("w2.AsmData");
    }
    QString data;
};

TEST_F(StandardStreams, DashReadsTheDataFileFromStandardInput) {
    struct Case {
        const char* label;
        QStringList byName; // {} stands where the data file goes
        QStringList piped;
    };
    const Case cases[] = {
        {"show", {"show"}, {"show", "-"}},
        {"show --json", {"show", "--json"}, {"show", "--json", "-"}},
        {"show --samples", {"show", "--samples"}, {"show", "--samples", "-"}},
        {"export to stdout by default",
         {"export", "--format", "csv", "-o", "-"},
         {"export", "--format", "csv", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const CliRun named = Run(c.byName + QStringList{data});
        ASSERT_EQ(named.exitCode, kExitOk) << DescribeRun(named);
        const CliRun piped = cli.RunWithInput(c.piped, data);
        EXPECT_EQ(piped.exitCode, kExitOk) << DescribeRun(piped);
        EXPECT_EQ(piped.out, named.out);
        EXPECT_TRUE(piped.err.isEmpty()) << DescribeRun(piped);
    }
    // Into a named file; a folder gets no name to write under.
    const CliRun file =
        cli.RunWithInput({"export", "--format", "csv", "-o", cli.Path("piped.csv"), "-"}, data);
    ASSERT_EQ(file.exitCode, kExitOk) << DescribeRun(file);
    EXPECT_EQ(Contents(cli.Path("piped.csv")),
              Run({"export", "--format", "csv", "-o", "-", data}).out.toUtf8());
    const CliRun folder = cli.RunWithInput({"export", "-o", cli.Path("."), "-"}, data);
    EXPECT_EQ(folder.exitCode, kExitUsage) << DescribeRun(folder);
}

TEST_F(StandardStreams, DashWithoutADataFileFails) {
    const QString text = cli.Path("text.txt");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a data file\n");
    file.close();
    for (const QString& input : {text, QStringLiteral("/dev/null")}) {
        const CliRun r = cli.RunWithInput({"show", "-"}, input);
        EXPECT_EQ(r.exitCode, kExitFile) << DescribeRun(r);
        EXPECT_TRUE(r.err.startsWith("datalogger-cli: standard input")) << DescribeRun(r);
    }
}

// Progress is for a person at a terminal: in a log or a pipe only with --progress.
TEST_F(StandardStreams, ProgressLinesOnlyWhenAskedForOffATerminal) {
    const CliRun plain =
        Run({"--demo", "download", "--instrument", "K63_00001", "-o", cli.Path("a")});
    ASSERT_EQ(plain.exitCode, kExitOk) << DescribeRun(plain);
    EXPECT_FALSE(plain.err.contains("progress")) << DescribeRun(plain);
    const CliRun asked =
        Run({"--demo", "download", "--progress", "--instrument", "K63_00001", "-o", cli.Path("b")});
    ASSERT_EQ(asked.exitCode, kExitOk) << DescribeRun(asked);
    EXPECT_TRUE(asked.err.contains("progress 100%")) << DescribeRun(asked);
}

// A service manager or kill stops a command with SIGTERM; Ctrl+C sends SIGINT; a closed
// terminal SIGHUP. Each ends the command as a shell reports a program the signal ended,
// with nothing written.
TEST_F(CliCase, SignalsEndACommandWithTheirOwnCode) {
    for (const auto& [signal, code] :
         {std::pair{SIGTERM, 143}, std::pair{SIGINT, 130}, std::pair{SIGHUP, 129}}) {
        SCOPED_TRACE(signal);
        const QString base = cli.Path(QStringLiteral("w4-%1").arg(signal));
        const CliRun r = cli.RunAndSignal(
            {"--demo", "download", "--progress", "--instrument", "W4_00003", "-o", base},
            {"DATALOGGER_DEMO_PACING=1"}, QStringLiteral("progress"), signal);
        EXPECT_EQ(r.exitCode, code) << DescribeRun(r);
        EXPECT_TRUE(r.err.contains("interrupted; nothing written")) << DescribeRun(r);
        EXPECT_FALSE(QFile::exists(base + ".AsmData"));
    }
}

// cron has no desktop session: no runtime folder, no display. What plot and print write
// on stderr would be mailed; they write nothing there.
TEST_F(StandardStreams, PaintingCommandsAreSilentUnderCron) {
    const QStringList cron = {"XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                              "XDG_SESSION_TYPE"};
    const CliRun plot = Run({"plot", data, "-o", cli.Path("g.png")}, cron);
    EXPECT_EQ(plot.exitCode, kExitOk) << DescribeRun(plot);
    EXPECT_TRUE(plot.err.isEmpty()) << DescribeRun(plot);
    const CliRun print = Run({"print", data, "--tab", "summary", "-o", cli.Path("s.pdf")}, cron);
    EXPECT_EQ(print.exitCode, kExitOk) << DescribeRun(print);
    EXPECT_TRUE(print.err.isEmpty()) << DescribeRun(print);
}

} // namespace
} // namespace qdl::testing
