// Waits a started child program to its end: optionally reads its stderr until a cue and
// acts on it (Ctrl+C, say), then collects both outputs. Shared by the tests that run the
// command-line program as a process.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <chrono>
#include <functional>

namespace qdl::testing {

struct ChildRun {
    bool ended = false; // false: did not start, or did not end in time (err says which)
    bool crashed = false;
    int exitCode = -1; // the exit code, or with crashed the ending signal
    QString out;
    QString err;
};

inline ChildRun FinishChild(QProcess& process, const QString& cue,
                            const std::function<void(QProcess&)>& onCue,
                            std::chrono::milliseconds limit) {
    ChildRun run;
    if (!process.waitForStarted(10000)) {
        run.err = process.errorString();
        return run;
    }
    process.closeWriteChannel();
    const int ms = static_cast<int>(limit.count());
    QByteArray err;
    if (!cue.isEmpty()) {
        process.setReadChannel(QProcess::StandardError);
        while (!QString::fromUtf8(err).contains(cue) && process.waitForReadyRead(ms))
            err += process.readAllStandardError();
        if (process.state() == QProcess::Running && onCue)
            onCue(process);
    }
    if (process.state() != QProcess::NotRunning && !process.waitForFinished(ms)) {
        process.kill();
        process.waitForFinished(5000);
        run.err = QStringLiteral("did not end in time");
        return run;
    }
    run.ended = true;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(err + process.readAllStandardError());
    run.crashed = process.exitStatus() != QProcess::NormalExit;
    run.exitCode = process.exitCode();
    return run;
}

} // namespace qdl::testing
