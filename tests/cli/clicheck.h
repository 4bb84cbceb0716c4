// What the datalogger-cli tests share beyond the runner: the failure text of a run, a
// fixture with a private folder, and Python's json module as the judge of printed JSON.
#pragma once

#include "clirunner.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace qdl::testing {

inline std::string DescribeRun(const CliRun& r) {
    return "exit " + std::to_string(r.exitCode) + "\nstdout: " + r.out.toStdString() +
           "\nstderr: " + r.err.toStdString();
}

class CliCase : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(cli.IsValid()); }
    CliRun Run(const QStringList& args, const QStringList& env = {}) const {
        return cli.Run(args, env);
    }
    CliRunner cli;
};

// Runs tests/cli/checkjson.py in the mode (show, list, samples) on the text; empty when the
// JSON passes, else what it found.
QString JsonProblems(const QString& mode, const QString& json);

// The last line of a command's standard output.
QString LastLine(const QString& out);

} // namespace qdl::testing
