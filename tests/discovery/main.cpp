// The watcher tests need an event loop, so the program makes its own application object.
#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Discovery reads these; the tests must not depend on the machine's settings.
    qunsetenv("DATALOGGER_PORT_PATTERN");
    qunsetenv("DATALOGGER_SYSFS_ROOT");
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
