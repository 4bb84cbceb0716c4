// Shows one settings dialog, as the main window opens it for a logger of the model named
// on the command line, until the window is closed: for screenshots and for the
// accessibility dump in scripts/atspi_check.py.
#include "dialogrig.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: dialog_showcase MODEL [SECONDS]\n");
        return 2;
    }
    qdl::testing::DialogRig rig;
    if (!rig.Open(args[1])) {
        std::fprintf(stderr, "no settings dialog for %s\n", qPrintable(args[1]));
        return 1;
    }
    QObject::connect(rig.dialog.get(), &QDialog::finished, &app, &QApplication::quit);
    // A caller that dies leaves no window behind.
    const int seconds = args.size() > 2 ? args[2].toInt() : 60;
    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    return app.exec();
}
