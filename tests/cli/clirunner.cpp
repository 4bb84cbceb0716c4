/*
 * Runs datalogger-cli as a child process inside a temporary folder that belongs to this runner,
 * and collects what it prints and how it exits. Run, RunAndInterrupt, RunAndSignal and
 * RunWithInput differ only in the cue, signal and input file they pass to Execute. Execute clears
 * environment variables that could redirect the program, points the remembered-settings file into
 * the folder, and leaves the waiting and the optional signal to FinishChild. The file also holds
 * the test main, which creates a QCoreApplication before googletest runs, and JsonProblems, which
 * hands printed JSON to a Python checker on stdin.
 */
#include "clirunner.h"
#include "childrun.h"
#include "clicheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>

namespace qdl::testing {

// The folder is created under the system temp path from this name template.
CliRunner::CliRunner() : m_dir(QDir::tempPath() + QStringLiteral("/qdl-cli-test-XXXXXX")) {}

CliRun CliRunner::Run(const QStringList& args, const QStringList& extraEnvironment) const {
    return Execute(args, extraEnvironment, {}, SIGINT);
}

CliRun CliRunner::RunAndInterrupt(const QStringList& args, const QStringList& extraEnvironment,
                                  const QString& cue) const {
    return Execute(args, extraEnvironment, cue, SIGINT);
}

CliRun CliRunner::RunAndSignal(const QStringList& args, const QStringList& extraEnvironment,
                               const QString& cue, int signal) const {
    return Execute(args, extraEnvironment, cue, signal);
}

CliRun CliRunner::RunWithInput(const QStringList& args, const QString& inputFile) const {
    return Execute(args, {}, {}, SIGINT, inputFile);
}

CliRun CliRunner::Execute(const QStringList& args, const QStringList& extraEnvironment,
                          const QString& cue, int signal, const QString& inputFile) const {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Whatever the caller's shell points at, the program sees only this test's folder.
    for (const char* name :
         {"DATALOGGER_SYSFS_ROOT", "DATALOGGER_PORT_PATTERN", "DATALOGGER_DEMO_PACING"})
        env.remove(QString::fromLatin1(name));
    // Keeping remembered.ini in the folder keeps remembered settings apart for each test and makes
    // them visible to Files().
    env.insert(QStringLiteral("DATALOGGER_INI_PATH"), Path(QStringLiteral("remembered.ini")));
    // "NAME=value" sets a variable; a bare "NAME" removes it.
    for (const QString& entry : extraEnvironment)
        if (entry.contains(u'='))
            env.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
        else
            env.remove(entry);
    process.setProcessEnvironment(env);
    // Relative paths given in args resolve inside the runner's folder.
    process.setWorkingDirectory(m_dir.path());
    if (!inputFile.isEmpty())
        process.setStandardInputFile(inputFile);
    process.start(QStringLiteral(QDL_CLI_PATH), args);
    // When FinishChild calls the callback, it sends the chosen signal to the child's process id.
    // The run is given up to 120 seconds.
    const ChildRun child = FinishChild(
        process, cue, [signal](QProcess& p) { ::kill(static_cast<pid_t>(p.processId()), signal); },
        std::chrono::milliseconds(120000));
    CliRun run;
    run.out = child.out;
    run.err = child.err;
    // A child that did not end, or that crashed, keeps the exitCode that CliRun starts with.
    if (child.ended && !child.crashed)
        run.exitCode = child.exitCode;
    return run;
}

// Lists everything in the folder, hidden files included and . and .. excluded, sorted by name, so
// two snapshots of the folder compare equal as lists.
QStringList CliRunner::Files() const {
    return QDir(m_dir.path())
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

std::string Describe(const CliRun& r) {
    return "exit " + std::to_string(r.exitCode) + "\nstdout: " + r.out.toStdString() +
           "\nstderr: " + r.err.toStdString();
}

QJsonDocument ParseJson(const QString& text) {
    return QJsonDocument::fromJson(text.toUtf8());
}

} // namespace qdl::testing

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

namespace qdl::testing {

// Python is given 10 s to start and 60 s to finish. Closing the write channel ends its stdin so it
// can read the whole text. On a nonzero or abnormal exit, the trimmed stderr is returned as the
// problem text.
QString JsonProblems(const QString& mode, const QString& json) {
    QProcess python;
    python.start(QStringLiteral(QDL_PYTHON), {QStringLiteral(QDL_CHECKJSON_PATH), mode});
    if (!python.waitForStarted(10000))
        return QStringLiteral("python3 did not start: ") + python.errorString();
    python.write(json.toUtf8());
    python.closeWriteChannel();
    if (!python.waitForFinished(60000))
        return QStringLiteral("python3 did not end");
    if (python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
        return QString::fromUtf8(python.readAllStandardError()).trimmed();
    return {};
}

// trimmed() drops the final newline before the last line is taken. Example: "a\nb\n" gives "b".
QString LastLine(const QString& out) {
    return out.trimmed().section(u'\n', -1);
}

} // namespace qdl::testing
