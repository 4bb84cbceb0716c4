// The yardstick of 'datalogger-cli --version': the smallest Qt Core program that prints a line.
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
    const QCoreApplication app(argc, argv);
    QTextStream(stdout) << "hello 1.0\n";
    return 0;
}
