// datalogger-cli watch as a child process, its lines read as they come. The emulated
// loggers live in the test process (their fake device tree and ports reach the child
// through the environment a user would set), so the test plugs and unplugs them while the
// watch runs.
#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <csignal>
#include <optional>
#include <sys/resource.h>

namespace qdl::testing {

class WatchRun {
public:
    // fileSizeLimit: RLIMIT_FSIZE of the child (a disk that fills).
    WatchRun(const QStringList& args, const QProcessEnvironment& environment,
             std::optional<rlim_t> fileSizeLimit = {}) {
        m_process.setProcessEnvironment(environment);
        if (fileSizeLimit) {
            const rlim_t limit = *fileSizeLimit;
            m_process.setChildProcessModifier([limit] {
                const rlimit small{limit, limit};
                ::setrlimit(RLIMIT_FSIZE, &small);
            });
        }
        m_process.start(QStringLiteral(QDL_CLI_PATH), QStringList{QStringLiteral("watch")} + args);
        m_process.waitForStarted(10000);
    }
    ~WatchRun() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // The next line (after the ones already taken) that matches, within ms; the lines
    // passed over are kept in Lines(). An empty string when none came.
    QString Next(const QString& pattern, int ms = 20000) {
        const QRegularExpression re(pattern);
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            while (m_taken < m_lines.size()) {
                const QString line = m_lines[m_taken++];
                if (re.match(line).hasMatch())
                    return line;
            }
            const qint64 left = ms - clock.elapsed();
            if (left <= 0 || m_process.state() == QProcess::NotRunning)
                break;
            m_process.waitForReadyRead(static_cast<int>(std::min<qint64>(left, 200)));
            Collect();
        }
        Collect();
        while (m_taken < m_lines.size()) {
            const QString line = m_lines[m_taken++];
            if (re.match(line).hasMatch())
                return line;
        }
        return {};
    }

    // SIGTERM, then the exit code (-1: crashed or hung).
    int Terminate(int ms = 20000) {
        ::kill(static_cast<pid_t>(m_process.processId()), SIGTERM);
        if (!m_process.waitForFinished(ms))
            return -1;
        Collect();
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

    const QStringList& Lines() const { return m_lines; }
    // Waits until as many lines match pattern as count, without taking any line from what
    // Next reads: an event whose line may come before or after another's.
    bool WaitForCount(const QString& pattern, qsizetype count, int ms = 20000) {
        const QRegularExpression re(pattern);
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            Collect();
            if (m_lines.filter(re).size() >= count)
                return true;
            const qint64 left = ms - clock.elapsed();
            if (left <= 0 || m_process.state() == QProcess::NotRunning)
                return false;
            m_process.waitForReadyRead(static_cast<int>(std::min<qint64>(left, 200)));
        }
    }
    QString Log() const { return m_lines.join(u'\n') + QStringLiteral("\nstderr: ") + m_err; }
    QProcess& Process() { return m_process; }

private:
    void Collect() {
        m_buffer += m_process.readAllStandardOutput();
        m_err += QString::fromUtf8(m_process.readAllStandardError());
        qsizetype eol;
        while ((eol = m_buffer.indexOf('\n')) >= 0) {
            m_lines << QString::fromUtf8(m_buffer.left(eol));
            m_buffer.remove(0, eol + 1);
        }
    }

    QProcess m_process;
    QByteArray m_buffer;
    QString m_err;
    QStringList m_lines;
    qsizetype m_taken = 0;
};

} // namespace qdl::testing
