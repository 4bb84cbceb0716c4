/*
 * Holds the helpers every command of the command-line tool shares: printing to standard output and
 * standard error (errors prefixed with the program name), parsing with a common help option,
 * adding the common --demo, --quiet and --progress options, starting the demo loggers, loading
 * data files from an argument or standard input, and reading --segment. A command adds its own
 * options and then calls ParseCommand, which adds -h/--help itself and returns an exit code only
 * when the command must end there.
 */
#include "clicommon.h"

#include "datafile.h"
#include "dataloggerdoc.h"
#include "demologgers.h"
#include "demostate.h"
#include "exitcodes.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>

namespace qdl::cli {

QString DemoPacingHelp() {
    return QStringLiteral("With the environment variable %1=1 the demo loggers answer at "
                          "their models' line speeds, as hardware does; by default at once.")
        .arg(QLatin1StringView(kDemoPacingVariable));
}

// Finds the raw bytes in /proc/self/cmdline whose decoded form equals the argument, so a file name
// is opened by the exact bytes it was given; when none matches or the file cannot be read, the
// argument is encoded again.
QByteArray NativeArgument(const QString& argument) {
    QFile cmdline(QStringLiteral("/proc/self/cmdline"));
    if (cmdline.open(QIODevice::ReadOnly))
        for (const QByteArray& raw : cmdline.readAll().split('\0'))
            if (QFile::decodeName(raw) == argument)
                return raw;
    return QFile::encodeName(argument);
}

void PrintOut(const QString& text) {
    // A fresh stream per call; it flushes when it goes out of scope, so each line is written
    // before the call returns.
    QTextStream out(stdout);
    out << text << '\n';
}

void PrintErr(const QString& text) {
    QTextStream err(stderr);
    err << text << '\n';
}

void PrintError(const QString& text) {
    PrintErr(QStringLiteral("datalogger-cli: ") + text);
}

// Returns nullopt when the command should go on, kExitUsage after a parse error, and kExitOk after
// printing help.
std::optional<int> ParseCommand(QCommandLineParser& parser, const QStringList& args,
                                const QString& description) {
    parser.setApplicationDescription(description);
    const QCommandLineOption help({"h", "help"}, QStringLiteral("Shows this help."));
    parser.addOption(help);
    if (!parser.parse(args)) {
        PrintError(parser.errorText());
        return kExitUsage;
    }
    if (parser.isSet(help)) {
        // Qt names the program by the path it was started with; name the command instead.
        QString text = parser.helpText();
        // Only the first line, the usage line, is rewritten: the program path there becomes
        // "datalogger-cli" followed by the command name from args[0], such as "archive list".
        const qsizetype eol = text.indexOf(u'\n');
        text.replace(0, eol,
                     text.left(eol).replace(QCoreApplication::arguments().value(0),
                                            QStringLiteral("datalogger-cli ") + args.value(0)));
        QTextStream(stdout) << text;
        return kExitOk;
    }
    return std::nullopt;
}

void AddDemoOption(QCommandLineParser& parser) {
    parser.addOption(
        {QStringLiteral("demo"),
         QStringLiteral("Use emulated loggers of every model instead of hardware; they keep "
                        "the settings written to them from one command to the next. ") +
             DemoPacingHelp()});
}

void AddIgnoredDemoOption(QCommandLineParser& parser) {
    parser.addOption({QStringLiteral("demo"),
                      QStringLiteral("Accepted and ignored: a data file needs no logger.")});
}

void AddQuietOption(QCommandLineParser& parser) {
    parser.addOption({{QStringLiteral("q"), QStringLiteral("quiet")},
                      QStringLiteral("No progress and no informational lines; errors and "
                                     "results are still printed.")});
}

bool IsQuiet(const QCommandLineParser& parser) {
    return parser.isSet(QStringLiteral("quiet"));
}

void AddProgressOption(QCommandLineParser& parser) {
    parser.addOption({QStringLiteral("progress"),
                      QStringLiteral("Progress lines on standard error even when it is not a "
                                     "terminal (a log file, a pipe); without it, progress is "
                                     "shown on a terminal only.")});
}

bool WantsProgressLines(const QCommandLineParser& parser) {
    return parser.isSet(QStringLiteral("progress"));
}

// Both "not asked" and "asked but failed" return nullptr; failed tells them apart. Pacing is on
// only when the variable is exactly 1, and the demo gets back the state saved by an earlier
// command.
std::unique_ptr<sim::DemoLoggers> StartDemoIfAsked(const QCommandLineParser& parser, bool& failed) {
    failed = false;
    if (!parser.isSet(QStringLiteral("demo")))
        return nullptr;
    sim::DemoOptions options;
    options.pacing = qEnvironmentVariableIntValue(kDemoPacingVariable) == 1;
    auto demo = std::make_unique<sim::DemoLoggers>(options);
    if (!demo->IsValid()) {
        PrintError(QStringLiteral("cannot start the demo loggers: ") + demo->ErrorText());
        failed = true;
        return nullptr;
    }
    RestoreDemoState(*demo);
    return demo;
}

DeviceSettings DevicesOf(const sim::DemoLoggers* demo) {
    return demo ? demo->Devices() : DeviceSettings::FromEnvironment();
}

bool LoadDataFileArgument(const QString& path, CDataloggerDoc& doc) {
    const FileResult loaded = LoadDataFile(NativeArgument(path), path, doc);
    if (!loaded.ok)
        PrintError(QStringLiteral("%1: %2").arg(path, loaded.message));
    return loaded.ok;
}

// kStandardInputArgument selects standard input, which is refused when it is a terminal so the
// command does not wait for typed input; otherwise it is read through /dev/stdin.
bool LoadDataFileOrStandardInput(const QString& path, CDataloggerDoc& doc) {
    if (path != kStandardInputArgument)
        return LoadDataFileArgument(path, doc);
    if (isatty(STDIN_FILENO) == 1) {
        PrintError(QStringLiteral("standard input is a terminal: pipe a data file into it, or "
                                  "name the file"));
        return false;
    }
    const FileResult loaded =
        LoadDataFile(QByteArrayLiteral("/dev/stdin"), QStringLiteral("standard input"), doc);
    if (!loaded.ok)
        PrintError(QStringLiteral("standard input: ") + loaded.message);
    return loaded.ok;
}

// Returns nullopt with ok true when --segment is absent. The option is counted from 1 and returned
// counted from 0: "--segment 3" of a five-segment file gives 2. A non-number, 0 or a value above
// the count is refused, and a file without segments gets its own message.
std::optional<std::uint32_t> SegmentOption(const QCommandLineParser& parser,
                                           const CDataloggerDoc& doc, const QString& path,
                                           bool& ok) {
    ok = true;
    if (!parser.isSet(QStringLiteral("segment")))
        return std::nullopt;
    const std::uint32_t segments = doc.SegmentCount();
    bool number = false;
    const uint k = parser.value(QStringLiteral("segment")).toUInt(&number);
    if (!number || k < 1 || k > segments) {
        PrintError(segments == 0
                       ? QStringLiteral("%1 has no segments").arg(path)
                       : QStringLiteral("--segment must be between 1 and %1").arg(segments));
        ok = false;
        return std::nullopt;
    }
    return k - 1;
}

} // namespace qdl::cli
