// Runs datalogger-cli as a child process with its remembered-settings file (and so the
// demo loggers' kept settings) inside a private temporary folder.
#pragma once

#include <QJsonDocument>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <string>

namespace qdl::testing {

struct CliRun {
    int exitCode = -1; // -1: crashed, or did not end in time
    QString out;
    QString err;
};

class CliRunner {
public:
    CliRunner();
    bool IsValid() const { return m_dir.isValid(); }

    CliRun Run(const QStringList& args, const QStringList& extraEnvironment = {}) const;
    // Runs the program and sends it SIGINT (Ctrl+C) once its stderr shows `cue`.
    CliRun RunAndInterrupt(const QStringList& args, const QStringList& extraEnvironment,
                           const QString& cue) const;
    // The same with another signal (SIGTERM: a service manager or kill stops it).
    CliRun RunAndSignal(const QStringList& args, const QStringList& extraEnvironment,
                        const QString& cue, int signal) const;
    // Runs the program with its standard input read from a file.
    CliRun RunWithInput(const QStringList& args, const QString& inputFile) const;

    QString Path(const QString& name) const { return m_dir.filePath(name); }
    // Names in the folder, sorted.
    QStringList Files() const;

private:
    CliRun Execute(const QStringList& args, const QStringList& extraEnvironment, const QString& cue,
                   int signal, const QString& inputFile = {}) const;

    QTemporaryDir m_dir;
};

// A run's exit code and texts, for a failure message.
std::string Describe(const CliRun& r);

// The JSON a command printed; a null document when it is not JSON.
QJsonDocument ParseJson(const QString& text);

} // namespace qdl::testing
