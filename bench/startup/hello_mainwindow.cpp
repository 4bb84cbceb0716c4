// The yardstick of the first-window benchmark: the smallest Qt Widgets program with a main
// window (a menu bar, a status bar and a label in the middle).
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Hello"));
    window.menuBar()
        ->addMenu(QStringLiteral("&File"))
        ->addAction(QStringLiteral("E&xit"), &app, &QApplication::quit);
    window.setCentralWidget(new QLabel(QStringLiteral("Hello, world"), &window));
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    window.resize(1024, 720);
    window.show();
    return QApplication::exec();
}
