// Fetchbench: the raw fetch tool for the 590QX family, one dialog.
#include "aboutdlg.h"
#include "fetchbenchdlg.h"
#include "windowsystem.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>
#include <cstdio>
#include <optional>

namespace {

// --help and --version are answered before the window system is touched: they work
// without a display, and the manual page is made from them. Anything else opens the
// dialog, as before.
std::optional<int> AnswerBeforeWindows(int argc, char* argv[]) {
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Fetchbench: reads the whole memory of a 590QX-family logger with the "
                       "raw fetch exchange, lists its records and exports them as a "
                       "tab-separated .xls file. It has no further options: everything is "
                       "chosen in its window."));
    parser.addHelpOption();
    parser.addVersionOption();
    if (!parser.parse(args))
        return std::nullopt;
    if (parser.isSet(QStringLiteral("version"))) {
        QTextStream(stdout) << "Fetchbench " << QDL_VERSION << '\n';
        return 0;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        QString text = parser.helpText();
        text.replace(QStringLiteral("<executable_name>"), QStringLiteral("Fetchbench"));
        QTextStream(stdout) << text;
        return 0;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[]) {
    if (const auto code = AnswerBeforeWindows(argc, argv))
        return *code;
    if (const auto reason = qdl::NoDisplayReason(argc, argv)) {
        std::fprintf(stderr, "Fetchbench: %s\n", reason->c_str());
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Fetchbench"));
    QApplication::setWindowIcon(qdl::fetch::ProgramIcon());
    // Wayland compositors find the icon and name through the desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.quorvane.Fetchbench"));
    qdl::fetch::CFetchbenchDlg dialog;
    dialog.show();
    return app.exec();
}
