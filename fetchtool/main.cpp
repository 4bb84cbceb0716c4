// Fetchbench: the raw fetch tool for the 590QX family, one dialog.
#include "fetchbenchdlg.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Fetchbench"));
    qdl::fetch::CFetchbenchDlg dialog;
    dialog.show();
    return app.exec();
}
