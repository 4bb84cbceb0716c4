// Faults as a tester makes them, each against the real programs: an emulated logger in its
// own process (loggersim on a pseudo-terminal) and datalogger-cli. Every case must end in
// its exit code and message, with nothing written, and the next download must succeed.
#include "childrun.h"
#include "exitcodes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

namespace qdl::testing {
namespace {

using namespace qdl::cli;

struct ProgramRun {
    int exitCode = -1; // 128 + n: ended by signal n; -1: did not end in time
    QString out;
    QString err;
};

std::string Describe(const ProgramRun& r) {
    return "exit " + std::to_string(r.exitCode) + "\nstdout: " + r.out.toStdString() +
           "\nstderr: " + r.err.toStdString();
}

// How a child is started beyond its arguments: limits or mounts set up in the child.
enum class ChildSetup { None, FileSizeLimit, FileSizeLimitWithItsSignal, ReadOnlyFolder };

class Rig {
public:
    Rig() : m_dir(QDir::tempPath() + QStringLiteral("/qdl-faults-XXXXXX")) {
        QDir(m_dir.path()).mkpath(QStringLiteral("out"));
        QDir(m_dir.path()).mkpath(QStringLiteral("sys"));
    }
    ~Rig() { StopLogger(); }

    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QString Out(const QString& name) const { return Path(QStringLiteral("out/") + name); }
    QStringList OutFiles() const {
        return QDir(Path(QStringLiteral("out")))
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }

    // An emulated logger on port 0 until stopped; false when it did not come up.
    bool StartLogger(const QStringList& options) {
        StopLogger();
        m_logger = std::make_unique<QProcess>();
        m_logger->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_logger->start(
            QStringLiteral(QDL_LOGGERSIM_PATH),
            QStringList{"--serial", "00042", "--link", Path("ttyUSB0"), "--sysfs", Path("sys")} +
                options);
        QByteArray out;
        while (!out.contains("serving") && m_logger->waitForReadyRead(10000))
            out += m_logger->readAllStandardOutput();
        return out.contains("serving");
    }
    void StopLogger() {
        if (!m_logger)
            return;
        if (m_logger->state() == QProcess::Running) {
            ::kill(static_cast<pid_t>(m_logger->processId()), SIGCONT);
            m_logger->terminate();
            if (!m_logger->waitForFinished(5000))
                m_logger->kill();
        }
        m_logger->waitForFinished(5000);
        m_logger.reset();
    }
    void SignalLogger(int sig) const {
        if (m_logger && m_logger->state() == QProcess::Running)
            ::kill(static_cast<pid_t>(m_logger->processId()), sig);
    }

    // datalogger-cli with this rig's port, sysfs and remembered settings; onCue runs once
    // its stderr shows cue.
    ProgramRun Cli(const QStringList& args, const QString& cue = {},
                   const std::function<void(QProcess&)>& onCue = {},
                   ChildSetup setup = ChildSetup::None, rlim_t limit = 0) const {
        QProcess process;
        Prepare(process, setup, limit);
        process.start(QStringLiteral(QDL_CLI_PATH), args);
        return Finish(process, cue, onCue);
    }
    // The same through sh, for pipes and names that are not UTF-8; $CLI names the program.
    ProgramRun Shell(const QString& script) const {
        QProcess process;
        Prepare(process, ChildSetup::None, 0);
        process.start(QStringLiteral("sh"), {QStringLiteral("-c"), script});
        return Finish(process, {}, {});
    }

    // A normal logger and a download that writes both files, which are then removed.
    void ExpectNextDownloadSucceeds(const QStringList& loggerOptions) {
        ASSERT_TRUE(StartLogger(loggerOptions));
        const ProgramRun r = Cli({"download", "--port", "0", "-o", Out("next")});
        EXPECT_EQ(r.exitCode, kExitOk) << "the next download: " << Describe(r);
        EXPECT_EQ(OutFiles(), (QStringList{"next.AsmData", "next.xls"}));
        QFile::remove(Out("next.AsmData"));
        QFile::remove(Out("next.xls"));
    }

private:
    void Prepare(QProcess& process, ChildSetup setup, rlim_t limit) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DATALOGGER_SYSFS_ROOT", Path("sys"));
        env.insert("DATALOGGER_PORT_PATTERN", Path("ttyUSB%d"));
        env.insert("DATALOGGER_INI_PATH", Path("remembered.ini"));
        env.insert("CLI", QStringLiteral(QDL_CLI_PATH));
        env.insert("TZ", "Europe/Berlin");
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(m_dir.path());
        const QByteArray out = QFile::encodeName(Path("out"));
        process.setChildProcessModifier([setup, limit, out] {
            if (setup == ChildSetup::FileSizeLimit ||
                setup == ChildSetup::FileSizeLimitWithItsSignal) {
                // A disk that fills at this size: the write crossing it fails. The signal
                // the kernel sends then is the program's to ignore; a shell's ulimit -f
                // leaves it at its default.
                std::signal(SIGXFSZ, setup == ChildSetup::FileSizeLimit ? SIG_IGN : SIG_DFL);
                rlimit r{};
                getrlimit(RLIMIT_FSIZE, &r);
                r.rlim_cur = limit;
                setrlimit(RLIMIT_FSIZE, &r);
            } else if (setup == ChildSetup::ReadOnlyFolder) {
                // Root writes through permissions: a read-only mount stops even root.
                if (geteuid() == 0 && unshare(CLONE_NEWNS) == 0 &&
                    mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                    mount(out.constData(), out.constData(), nullptr, MS_BIND, nullptr) == 0)
                    mount(nullptr, out.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY,
                          nullptr);
            }
        });
    }

    static ProgramRun Finish(QProcess& process, const QString& cue,
                             const std::function<void(QProcess&)>& onCue) {
        const ChildRun child = FinishChild(process, cue, onCue, std::chrono::milliseconds(60000));
        ProgramRun run;
        run.out = child.out;
        run.err = child.err;
        // As a shell reports it: a process ended by a signal exits with 128 + the signal.
        if (child.ended)
            run.exitCode = child.crashed ? 128 + child.exitCode : child.exitCode;
        return run;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_logger;
};

struct Case {
    const char* label;
    QStringList logger; // loggersim options; empty: no logger for this case
    std::function<ProgramRun(Rig&)> act;
    int exitCode;
    const char* message; // a part of stderr
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.label;
}

const QStringList kK63 = {"--model", "K63"};

// A case that cannot be made here (no mounts allowed to root in this environment).
constexpr int kSkipped = -2;

// Whether a child may make a read-only mount in a mount namespace of its own.
bool CanMountPrivately() {
    const pid_t pid = fork();
    if (pid == 0)
        _exit(unshare(CLONE_NEWNS) == 0 &&
                      mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
                  ? 0
                  : 1);
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// Long enough on the line (about two seconds) to be interrupted mid-way.
const QStringList kPacedW2 = {"--model", "W2", "--samples", "400", "--pacing"};

ProgramRun Download(Rig& rig) {
    return rig.Cli({"download", "--port", "0", "-o", rig.Out("run"), "--csv"});
}

// A K63 data file of the emulated logger, written outside the output folder.
QString MadeDataFile(Rig& rig) {
    const QString base = rig.Path("made");
    if (!QFile::exists(base + ".AsmData")) {
        EXPECT_TRUE(rig.StartLogger(kK63));
        EXPECT_EQ(rig.Cli({"download", "--port", "0", "-o", base}).exitCode, kExitOk);
        rig.StopLogger();
    }
    return base + ".AsmData";
}

const Case kCases[] = {
    {"RecordingLogger", kK63 + QStringList{"--recording"}, Download, kExitLogging,
     "The logger is logging!"},
    {"EmptyLogger", kK63 + QStringList{"--empty"}, Download, kExitNoData,
     "There is no data in the logger!"},
    {"BlockSize4096", kK63 + QStringList{"--block-size", "4096"},
     [](Rig& rig) {
         // Works: the files are read back, then cleared for the check that follows.
         ProgramRun r = Download(rig);
         for (const QString& f : rig.OutFiles())
             QFile::remove(rig.Out(f));
         return r;
     },
     kExitOk, ""},
    {"BlockSize65535",
     {"--model", "590QX", "--block-size", "65535"},
     [](Rig& rig) {
         ProgramRun r = Download(rig);
         for (const QString& f : rig.OutFiles())
             QFile::remove(rig.Out(f));
         return r;
     },
     kExitOk,
     ""},
    // 2572 blocks of 7 bytes: the K63's block counter wraps at 1024 before the memory's end.
    {"BlockCounterWraps", kK63 + QStringList{"--samples", "3000", "--block-size", "7"}, Download,
     kExitDownload, "The logger's status answer is not valid!"},
    // Bytes of the interrupted block are still on the line when the next download starts.
    {"DownloadRightAfterAnInterruptedOne", kPacedW2,
     [](Rig& rig) {
         const ProgramRun interrupted =
             rig.Cli({"download", "--progress", "--port", "0", "-o", rig.Out("first")}, "progress",
                     [](QProcess& p) { ::kill(static_cast<pid_t>(p.processId()), SIGINT); });
         EXPECT_EQ(interrupted.exitCode, kExitInterrupted) << Describe(interrupted);
         ProgramRun again = Download(rig);
         for (const QString& f : rig.OutFiles())
             QFile::remove(rig.Out(f));
         return again;
     },
     kExitOk, ""},
    {"LoggerKilledMidDownload", kPacedW2,
     [](Rig& rig) {
         return rig.Cli({"download", "--progress", "--port", "0", "-o", rig.Out("run")}, "progress",
                        [&rig](QProcess&) { rig.SignalLogger(SIGKILL); });
     },
     kExitDownload, "datalogger-cli:"},
    {"HungLogger", kPacedW2,
     [](Rig& rig) {
         return rig.Cli({"download", "--progress", "--port", "0", "-o", rig.Out("run")}, "progress",
                        [&rig](QProcess&) { rig.SignalLogger(SIGSTOP); });
     },
     kExitDownload, "datalogger-cli:"},
    {"TwoProgramsOnOnePort", kPacedW2,
     [](Rig& rig) {
         ProgramRun second;
         const ProgramRun first =
             rig.Cli({"download", "--progress", "--port", "0", "-o", rig.Out("first")}, "progress",
                     [&rig, &second](QProcess&) {
                         second = rig.Cli({"download", "--port", "0", "-o", rig.Out("second")});
                     });
         // The first download is not disturbed by the second program.
         EXPECT_EQ(first.exitCode, kExitOk) << Describe(first);
         for (const QString& f : rig.OutFiles())
             QFile::remove(rig.Out(f));
         return second;
     },
     kExitPort, "Can't open"},
    // Before the program takes Ctrl+C over, the signal ends it as any program: 130 as well.
    {"InterruptedAtTheStart", kPacedW2,
     [](Rig& rig) {
         return rig.Cli({"download", "--port", "0", "-o", rig.Out("run")}, "Downloading",
                        [](QProcess& p) { ::kill(static_cast<pid_t>(p.processId()), SIGINT); });
     },
     kExitInterrupted, ""},
    {"InterruptedMidDownload", kPacedW2,
     [](Rig& rig) {
         return rig.Cli({"download", "--progress", "--port", "0", "-o", rig.Out("run")}, "progress",
                        [](QProcess& p) { ::kill(static_cast<pid_t>(p.processId()), SIGINT); });
     },
     kExitInterrupted, "interrupted; nothing written"},
    {"DiskFullEarly", kK63,
     [](Rig& rig) {
         return rig.Cli({"download", "--port", "0", "-o", rig.Out("run")}, {}, {},
                        ChildSetup::FileSizeLimit, 1000);
     },
     kExitFile, "File too large"},
    {"DiskFullOnTheLastWrite",
     {"--model", "K63", "--samples", "100"},
     [](Rig& rig) {
         // Sized from a good save: only the final flush of the larger file crosses the limit.
         const QString probe = rig.Path("probe");
         EXPECT_EQ(rig.Cli({"download", "--port", "0", "-o", probe}).exitCode, kExitOk);
         const qint64 size =
             std::max(QFile(probe + ".AsmData").size(), QFile(probe + ".xls").size());
         EXPECT_LT(size, 16384) << "both files must fit the write buffer";
         return rig.Cli({"download", "--port", "0", "-o", rig.Out("run")}, {}, {},
                        ChildSetup::FileSizeLimit, static_cast<rlim_t>(size - 1));
     },
     kExitFile,
     "File too large"},
    {"FileSizeLimitWithItsSignal", kK63,
     [](Rig& rig) {
         return rig.Cli({"download", "--port", "0", "-o", rig.Out("run")}, {}, {},
                        ChildSetup::FileSizeLimitWithItsSignal, 1000);
     },
     kExitFile, "File too large"},
    {"ReadOnlyFolder", kK63,
     [](Rig& rig) {
         if (geteuid() == 0 && !CanMountPrivately())
             return ProgramRun{kSkipped, {}, {}};
         if (geteuid() != 0)
             ::chmod(QFile::encodeName(rig.Path("out")).constData(), 0555);
         ProgramRun r = rig.Cli({"download", "--port", "0", "-o", rig.Out("run")}, {}, {},
                                ChildSetup::ReadOnlyFolder);
         ::chmod(QFile::encodeName(rig.Path("out")).constData(), 0755);
         return r;
     },
     kExitFile, "run.AsmData"},
    {"NamedPipeWithoutWriter",
     {},
     [](Rig& rig) {
         const QString fifo = rig.Path("x.AsmData");
         EXPECT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
         return rig.Cli({"show", fifo});
     },
     kExitFile,
     "no program writes to it"},
    {"HugeCountThroughAPipe",
     {},
     [](Rig& rig) {
         // The header block's sample count (after the 40-byte header text) set to 2^31 - 1.
         QFile f(MadeDataFile(rig));
         EXPECT_TRUE(f.open(QIODevice::ReadOnly));
         QByteArray bytes = f.readAll();
         bytes.replace(40, 4, QByteArray("\xff\xff\xff\x7f", 4));
         QFile huge(rig.Path("huge.AsmData"));
         EXPECT_TRUE(huge.open(QIODevice::WriteOnly));
         huge.write(bytes);
         huge.close();
         return rig.Shell(QStringLiteral("cat huge.AsmData | \"$CLI\" show /dev/stdin"));
     },
     kExitFile,
     "read from a pipe"},
    // The same header, then bytes without end: refused at once, never read for ever.
    {"HugeCountThenEndlessBytesThroughAPipe",
     {},
     [](Rig& rig) {
         QFile f(MadeDataFile(rig));
         EXPECT_TRUE(f.open(QIODevice::ReadOnly));
         QByteArray bytes = f.readAll().left(200);
         bytes.replace(40, 4, QByteArray("\xff\xff\xff\x7f", 4));
         QFile huge(rig.Path("huge.AsmData"));
         EXPECT_TRUE(huge.open(QIODevice::WriteOnly));
         huge.write(bytes);
         huge.close();
         return rig.Shell(QStringLiteral("cat huge.AsmData /dev/zero | \"$CLI\" show /dev/stdin"));
     },
     kExitFile,
     "at most 256 MiB"},
    {"ValidFileWithATailThroughAPipe",
     {},
     [](Rig& rig) {
         const QString file = MadeDataFile(rig);
         return rig.Shell(QStringLiteral("{ cat '%1'; head -c 50000000 /dev/zero; } | "
                                         "\"$CLI\" show /dev/stdin >/dev/null")
                              .arg(file));
     },
     kExitOk,
     ""},
    // Two names that differ only in bytes that are not UTF-8 give two exports, each
    // named by its own bytes, beside the data file and in a folder.
    {"OutputNamesNotUtf8",
     {},
     [](Rig& rig) {
         const QString file = MadeDataFile(rig);
         return rig.Shell(
             QStringLiteral(
                 "set -e; for c in 377 376; do n=$(printf \"a\\\\$c\"); cp '%1' \"$n.AsmData\"; "
                 "\"$CLI\" export \"$n.AsmData\" >/dev/null; "
                 "\"$CLI\" export --format csv -o out/ \"$n.AsmData\" >/dev/null; done; "
                 "for c in 377 376; do n=$(printf \"a\\\\$c\"); test -s \"$n.xls\"; "
                 "test -s \"out/$n.csv\"; rm \"$n.xls\" \"out/$n.csv\" \"$n.AsmData\"; done")
                 .arg(file));
     },
     kExitOk,
     ""},
    // The same for the download's files and for workbooks: two downloads named by bytes
    // that are not UTF-8 give two sets of files, and two workbook exports two workbooks.
    {"DownloadAndWorkbookNamesNotUtf8",
     {},
     [](Rig& rig) {
         const QString file = MadeDataFile(rig);
         EXPECT_TRUE(rig.StartLogger(kK63));
         return rig.Shell(
             QStringLiteral(
                 "set -e; for c in 377 376; do n=$(printf \"a\\\\$c\"); "
                 "\"$CLI\" download --port 0 --csv --xlsx -q -o \"$n\" >/dev/null; "
                 "cp '%1' \"$n-made.AsmData\"; "
                 "\"$CLI\" export --format xlsx \"$n-made.AsmData\" >/dev/null; done; "
                 "for c in 377 376; do n=$(printf \"a\\\\$c\"); "
                 "for e in AsmData xls csv xlsx; do test -s \"$n.$e\"; rm \"$n.$e\"; done; "
                 "test -s \"$n-made.xlsx\"; rm \"$n-made.xlsx\" \"$n-made.AsmData\"; done")
                 .arg(file));
     },
     kExitOk,
     ""},
    {"NameNotUtf8",
     {},
     [](Rig& rig) {
         const QString file = MadeDataFile(rig);
         return rig.Shell(QStringLiteral("n=$(printf 'caf\\351.AsmData') && cp '%1' \"$n\" && "
                                         "\"$CLI\" show \"$n\" >/dev/null && "
                                         "\"$CLI\" export --format csv -o out/x.csv \"$n\" "
                                         ">/dev/null && rm out/x.csv \"$n\"")
                              .arg(file));
     },
     kExitOk,
     ""},
};

// What a command printed is its result: standard output on a full device fails the
// command. Each runs after the case's logger started (list and download need it).
struct StdoutCase {
    const char* label;
    const char* command; // after "$CLI", with $F the data file
};

const StdoutCase kStdoutCases[] = {
    {"Show", "show \"$F\""},
    {"ShowJson", "show --json \"$F\""},
    {"ListJson", "list --json"},
    {"DownloadPaths", "download --port 0 -o out/run"},
};

class FullStdout : public ::testing::TestWithParam<StdoutCase> {};

TEST_P(FullStdout, ExitsWithFileError) {
    Rig rig;
    const QString file = MadeDataFile(rig);
    ASSERT_TRUE(rig.StartLogger(kK63));
    const ProgramRun r = rig.Shell(QStringLiteral("F='%1' && \"$CLI\" %2 >/dev/full")
                                       .arg(file, QString::fromUtf8(GetParam().command)));
    EXPECT_EQ(r.exitCode, kExitFile) << Describe(r);
    EXPECT_TRUE(r.err.contains(QStringLiteral("cannot write to standard output"))) << Describe(r);
}

INSTANTIATE_TEST_SUITE_P(Cli, FullStdout, ::testing::ValuesIn(kStdoutCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Pictures and PDFs replace their target only when complete: on a full disk, or aimed at
// a device, the command fails and an older file stays as it was.
struct PictureCase {
    const char* label;
    QStringList args; // after the data file; OUT is the target
    ChildSetup setup;
    const char* target; // in the output folder, made beforehand with old content; or a path
    const char* message;
};

const PictureCase kPictureCases[] = {
    {"PlotPngOnFullDisk",
     {"plot", "-o", "OUT"},
     ChildSetup::FileSizeLimit,
     "x.png",
     "File too large"},
    {"PlotSvgOnFullDisk",
     {"plot", "-o", "OUT"},
     ChildSetup::FileSizeLimit,
     "x.svg",
     "File too large"},
    {"PlotPdfOnFullDisk",
     {"plot", "-o", "OUT"},
     ChildSetup::FileSizeLimit,
     "x.pdf",
     "File too large"},
    // The printer's own file fills first; it reports no reason.
    {"PrintOnFullDisk",
     {"print", "--tab", "summary", "-o", "OUT"},
     ChildSetup::FileSizeLimit,
     "x.pdf",
     "File too large"},
    {"PrintToDevFull",
     {"print", "--tab", "list", "-o", "OUT"},
     ChildSetup::None,
     "/dev/full",
     "not a regular file"},
    {"ReportOnFullDisk",
     {"report", "-o", "OUT"},
     ChildSetup::FileSizeLimit,
     "x.pdf",
     "File too large"},
    {"ReportToDevFull",
     {"report", "-o", "OUT"},
     ChildSetup::None,
     "/dev/full",
     "not a regular file"},
};

class PictureTargets : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureTargets, FailWithTheReasonAndKeepTheOldFile) {
    const PictureCase& c = GetParam();
    Rig rig;
    const QString file = MadeDataFile(rig);
    const bool device = QString::fromUtf8(c.target).startsWith(u'/');
    const QString target = device ? QString::fromUtf8(c.target) : rig.Out(c.target);
    const QByteArray old(3000, 'o');
    if (!device) {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    QStringList args = c.args;
    args.replaceInStrings(QStringLiteral("OUT"), target);
    args.insert(1, file);
    const ProgramRun r = rig.Cli(args, {}, {}, c.setup, 4096);
    EXPECT_EQ(r.exitCode, kExitFile) << Describe(r);
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << Describe(r);
    if (!device) {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), old);
        EXPECT_EQ(rig.OutFiles(), QStringList{QString::fromUtf8(c.target)});
    }
}

INSTANTIATE_TEST_SUITE_P(Cli, PictureTargets, ::testing::ValuesIn(kPictureCases),
                         [](const auto& info) { return std::string(info.param.label); });

// The files the program keeps for itself (the remembered settings, the demo state) as
// something else than a small regular file: nothing hangs or reads without end, and a
// write that fails after the frame was sent says the values were not remembered.
struct OwnFileCase {
    const char* label;
    const char* make; // shell commands in the rig's folder
    QStringList args; // datalogger-cli
    ChildSetup setup;
    int exitCode;
    const char* message; // a part of stderr
};

const OwnFileCase kOwnFileCases[] = {
    {"RememberedFileIsAPipe",
     "mkfifo remembered.ini",
     {"configure", "--port", "0", "--dry-run"},
     ChildSetup::None,
     kExitOk,
     ""},
    {"RememberedFileLinksToDevZero",
     "ln -s /dev/zero remembered.ini",
     {"configure", "--port", "0", "--dry-run"},
     ChildSetup::None,
     kExitOk,
     ""},
    {"RememberedFileIsAPipeWhenWriting",
     "mkfifo remembered.ini",
     {"configure", "--port", "0"},
     ChildSetup::None,
     kExitFile,
     "were not remembered"},
    {"RememberedFileIsAFolder",
     "mkdir remembered.ini",
     {"configure", "--port", "0"},
     ChildSetup::None,
     kExitFile,
     "were not remembered"},
    {"RememberedFileOnAFullDisk",
     "head -c 10000 /dev/zero | tr '\\0' ';' > remembered.ini",
     {"configure", "--port", "0"},
     ChildSetup::FileSizeLimit,
     kExitFile,
     "File too large"},
    {"DemoStateIsAPipe",
     "mkfifo datalogger-cli-demo.json",
     {"--demo", "list"},
     ChildSetup::None,
     kExitOk,
     ""},
    {"DemoStateLinksToDevZero",
     "ln -s /dev/zero datalogger-cli-demo.json",
     {"--demo", "list"},
     ChildSetup::None,
     kExitOk,
     ""},
};

class OwnFiles : public ::testing::TestWithParam<OwnFileCase> {};

TEST_P(OwnFiles, NeitherHangNorLoseTheOldFile) {
    const OwnFileCase& c = GetParam();
    Rig rig;
    ASSERT_TRUE(rig.StartLogger(kK63));
    ASSERT_EQ(rig.Shell(QString::fromUtf8(c.make)).exitCode, 0);
    const QString remembered = rig.Path("remembered.ini");
    const auto look = [&remembered] {
        const QFileInfo info(remembered);
        return std::tuple(info.exists(), info.isFile(), info.isDir(), info.size());
    };
    const auto before = look();
    const ProgramRun r = rig.Cli(c.args, {}, {}, c.setup, 4096);
    EXPECT_EQ(r.exitCode, c.exitCode) << Describe(r);
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << Describe(r);
    EXPECT_EQ(look(), before);
}

INSTANTIATE_TEST_SUITE_P(Cli, OwnFiles, ::testing::ValuesIn(kOwnFileCases),
                         [](const auto& info) { return std::string(info.param.label); });

class FaultMatrix : public ::testing::TestWithParam<Case> {};

TEST_P(FaultMatrix, EndsWithItsCodeWritesNothingAndTheNextDownloadSucceeds) {
    const Case& c = GetParam();
    Rig rig;
    if (!c.logger.isEmpty()) {
        ASSERT_TRUE(rig.StartLogger(c.logger));
    }
    const ProgramRun r = c.act(rig);
    if (r.exitCode == kSkipped)
        GTEST_SKIP() << "not possible here";
    EXPECT_EQ(r.exitCode, c.exitCode) << Describe(r);
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << Describe(r);
    EXPECT_TRUE(rig.OutFiles().isEmpty()) << rig.OutFiles().join(u' ').toStdString();
    rig.ExpectNextDownloadSucceeds(kK63);
}

INSTANTIATE_TEST_SUITE_P(Cli, FaultMatrix, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
} // namespace qdl::testing

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
