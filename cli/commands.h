// The commands of datalogger-cli; each takes its arguments (the command name first) and
// returns the exit code.
#pragma once

#include <QStringList>

namespace qdl::cli {

int RunList(const QStringList& args);
int RunDownload(const QStringList& args);
int RunConfigure(const QStringList& args);
int RunShow(const QStringList& args);
int RunExport(const QStringList& args);
int RunFetch(const QStringList& args);
int RunPrint(const QStringList& args);
int RunPlot(const QStringList& args);
int RunReport(const QStringList& args);
int RunWatch(const QStringList& args);
int RunArchive(const QStringList& args);

} // namespace qdl::cli
