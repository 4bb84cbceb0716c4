// Fetchbench: the raw fetch tool for the 590QX family, one dialog.
#include "aboutdlg.h"
#include "fetchbenchdlg.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Fetchbench"));
    QApplication::setWindowIcon(qdl::fetch::ProgramIcon());
    // Wayland compositors find the icon and name through the desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.quorvane.Fetchbench"));
    qdl::fetch::CFetchbenchDlg dialog;
    dialog.show();
    return app.exec();
}
