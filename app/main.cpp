// Datalogger: start-up. Settings live in the per-user config folder; with --demo the
// emulated loggers of every model stand in for hardware.
#include "demologgers.h"
#include "devicesettings.h"
#include "mainframe.h"
#include "pictures.h"
#include "signalguard.h"
#include "windowsystem.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QTextStream>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

void DescribeOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        QStringLiteral("Quorvane Datalogger: finds the data loggers connected through their "
                       "USB-serial bridge, downloads their memory and shows, prints and "
                       "exports it; writes new settings into the loggers."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({QStringLiteral("demo"),
                      QStringLiteral("Show emulated loggers of every model instead of hardware; "
                                     "the Demo menu unplugs and plugs them.")});
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A data file to open."),
                                 QStringLiteral("[file]"));
}

// --help and --version are answered before the window system is touched: they work
// without a display, and the manual page is made from them.
std::optional<int> AnswerBeforeWindows(int argc, char* argv[]) {
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    DescribeOptions(parser);
    if (!parser.parse(args))
        return std::nullopt; // the application's own parse reports it, in a window
    if (parser.isSet(QStringLiteral("version"))) {
        QTextStream(stdout) << "Datalogger " << QDL_VERSION << '\n';
        return 0;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        QString text = parser.helpText();
        text.replace(QStringLiteral("<executable_name>"), QStringLiteral("Datalogger"));
        QTextStream(stdout) << text;
        return 0;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[]) {
    // Past a file-size limit a save fails with EFBIG and its message, instead of the
    // signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    if (const auto code = AnswerBeforeWindows(argc, argv))
        return *code;
    if (const auto reason = qdl::NoDisplayReason(argc, argv)) {
        std::fprintf(stderr, "Datalogger: %s\n", reason->c_str());
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(QDL_VERSION));
    QApplication::setApplicationName(QStringLiteral("Datalogger"));
    // No display name: the window system would append it to every title, also to the main
    // window's, which already starts with it, and to every dialog's caption.
    QApplication::setOrganizationName(QStringLiteral("Quorvane"));
    // Wayland desktops match the window to its menu entry (and icon) by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.quorvane.Datalogger"));
    QApplication::setWindowIcon(qdl::PictureIcon(QStringLiteral("datalogger")));
    // A logout or a closed terminal asks no question: the loop ends and everything below
    // is cleaned up, the demo loggers' folders with it. Set before anything needs cleaning;
    // a signal before the loop runs ends it as soon as it starts.
    const qdl::SignalGuard quitOnSignals([](int) { QCoreApplication::quit(); });

    QCommandLineParser parser;
    DescribeOptions(parser);
    parser.process(app);

    std::unique_ptr<qdl::sim::DemoLoggers> demo;
    if (parser.isSet(QStringLiteral("demo"))) {
        qdl::sim::DemoOptions options;
        options.pacing = true; // answers at the line speed, so the progress is visible
        demo = std::make_unique<qdl::sim::DemoLoggers>(options);
        if (!demo->IsValid()) {
            QMessageBox::critical(nullptr, QStringLiteral("Quorvane Datalogger"),
                                  QStringLiteral("The demo loggers could not be started: ") +
                                      demo->ErrorText());
            return 1;
        }
    }

    qdl::CMainFrame::Options options;
    // The user's settings are read here, once; the demo hands its own.
    options.devices = demo ? demo->Devices() : qdl::DeviceSettings::FromEnvironment();
    options.demo = demo.get();
    auto frame = std::make_unique<qdl::CMainFrame>(std::move(options));
    frame->show();
    // A bad file shows its reason and opens no window; the program stays up.
    for (const QString& file : parser.positionalArguments())
        frame->OpenDocumentFile(file);
    const int result = app.exec();
    frame.reset(); // before the demo loggers it talks to
    return result;
}
