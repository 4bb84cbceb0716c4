// datalogger-cli: the suite on the command line.
#include "clicommon.h"
#include "commands.h"
#include "exitcodes.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

using namespace qdl::cli;

namespace {

const char kUsage[] = R"(Usage: datalogger-cli COMMAND [options]

Commands:
  list        the connected loggers
  download    download a logger's memory into BASE.AsmData and BASE.xls
  configure   write new settings into a logger
  show        the summary of a data file, or every sample (--samples)
  export      a data file as tab-separated text (xls) or CSV
  fetch       a 590QX's whole memory with the raw fetch exchange, as FILE.xls
  print       a data file's summary or data list as a PDF (screen size 1920 x 1080)
  plot        the graph of a data file as a PNG, SVG or PDF picture
  report      a recording's report as a PDF: graph, figures and alarm evaluation
  watch       downloads every logger plugged in and keeps it in the archive
  archive     the archive's downloads (list), a logger's history, imports of data files

'datalogger-cli COMMAND --help' describes a command's options. --demo on any logger
command uses emulated loggers of every model instead of hardware; with the environment
variable DATALOGGER_DEMO_PACING=1 they answer at their models' line speeds.
'datalogger-cli --version' prints the version.
)";

// Commands that paint (fonts, QPainter on images and PDFs) need a GUI application; they
// run headless on the offscreen platform unless the caller chose another.
bool NeedsGui(int argc, char* argv[]) {
    static const char* const kPaintingCommands[] = {"print", "plot", "report"};
    for (int i = 1; i < argc && i < 3; ++i)
        for (const char* name : kPaintingCommands)
            if (qstrcmp(argv[i], name) == 0)
                return true;
    return false;
}

QtMessageHandler g_qtHandler = nullptr;

// Under cron or a service there is no XDG_RUNTIME_DIR; Qt's GUI start-up then says so on
// stderr and uses a folder of its own. A painting command needs no runtime folder, and a
// cron job mails every line on stderr: that one line is dropped, everything else passes.
void DropRuntimeDirNotice(QtMsgType type, const QMessageLogContext& context,
                          const QString& message) {
    if (type == QtWarningMsg &&
        message.startsWith(QLatin1StringView("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    g_qtHandler(type, context, message);
}

std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char* argv[]) {
    if (!NeedsGui(argc, argv))
        return std::make_unique<QCoreApplication>(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    g_qtHandler = qInstallMessageHandler(DropRuntimeDirNotice);
    return std::make_unique<QGuiApplication>(argc, argv);
}

int RunCommand(QStringList args) {
    // --demo may stand before the command too.
    const bool demoFirst = !args.isEmpty() && args.first() == u"--demo";
    if (demoFirst)
        args.removeFirst();
    if (!args.isEmpty() && args.first() == u"--version") {
        QTextStream(stdout) << "datalogger-cli " << QDL_VERSION << '\n';
        return kExitOk;
    }
    if (args.isEmpty() || args.first() == u"--help" || args.first() == u"-h" ||
        args.first() == u"help") {
        QTextStream(args.isEmpty() ? stderr : stdout) << kUsage;
        return args.isEmpty() ? kExitUsage : kExitOk;
    }
    if (demoFirst)
        args.insert(1, QStringLiteral("--demo"));
    const QString command = args.first();
    if (command == u"list")
        return RunList(args);
    if (command == u"download")
        return RunDownload(args);
    if (command == u"configure")
        return RunConfigure(args);
    if (command == u"show")
        return RunShow(args);
    if (command == u"export")
        return RunExport(args);
    if (command == u"fetch")
        return RunFetch(args);
    if (command == u"print")
        return RunPrint(args);
    if (command == u"plot")
        return RunPlot(args);
    if (command == u"report")
        return RunReport(args);
    if (command == u"watch")
        return RunWatch(args);
    if (command == u"archive")
        return RunArchive(args);
    PrintError(QStringLiteral("unknown command '%1' (see datalogger-cli --help)").arg(command));
    return kExitUsage;
}

} // namespace

int main(int argc, char* argv[]) {
    // Past a file-size limit a write fails with EFBIG and its message, instead of the
    // signal ending the program without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    const auto app = MakeApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("datalogger-cli"));
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    const int code = RunCommand(std::move(args));
    // What a command printed (a summary, JSON, the paths written) is its result: output
    // that could not be written is a failure, not a success.
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int error = errno;
        if (code == kExitOk) {
            PrintError(QStringLiteral("cannot write to standard output") +
                       (error != 0
                            ? QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error))
                            : QString()));
            return kExitFile;
        }
    }
    return code;
}
