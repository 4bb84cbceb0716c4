// The program ended by a signal (a logout, a closed terminal, Ctrl+C) leaves through its
// event loop: a normal exit, and the demo loggers' folders are gone.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

namespace qdl::testing {

class SignalsTest : public QObject {
    Q_OBJECT
private slots:
    void signalEndsTheProgramCleanly_data();
    void signalEndsTheProgramCleanly();
};

void SignalsTest::signalEndsTheProgramCleanly_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void SignalsTest::signalEndsTheProgramCleanly() {
    QFETCH(int, signal);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QDir dir(tmp.path());
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The demo folder goes into the runtime folder when there is one, else the temporary one.
    env.insert(QStringLiteral("TMPDIR"), tmp.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), tmp.path());
    env.insert(QStringLiteral("HOME"), tmp.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), tmp.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(QDL_DATALOGGER_PATH), {QStringLiteral("--demo")});
    QVERIFY(program.waitForStarted());
    const auto demoFolders = [&dir] {
        return dir.entryList({QStringLiteral("Datalogger-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    };
    // The folder holds the emulated loggers once they are plugged in.
    QTRY_VERIFY_WITH_TIMEOUT(
        demoFolders().size() == 1 &&
            !QDir(dir.filePath(demoFolders().front() + "/dev"))
                 .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                 .isEmpty(),
        20000);
    ::kill(static_cast<pid_t>(program.processId()), signal);
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(demoFolders().isEmpty(), qPrintable(demoFolders().join(u' ')));
}

} // namespace qdl::testing

QTEST_MAIN(qdl::testing::SignalsTest)
#include "signals_test.moc"
