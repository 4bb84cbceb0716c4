// Finding the loggers and choosing the one a command acts on.
#pragma once

#include "instrumenttable.h"

#include <QCommandLineParser>
#include <QString>
#include <optional>

namespace qdl::cli {

// Adds --instrument and --port.
void AddInstrumentOptions(QCommandLineParser& parser);

struct Choice {
    std::optional<InstrumentRecord> record;
    int exitCode = 0;
    QString error;
};

// Runs a discovery and picks the logger named by --instrument MODEL_SERIAL or
// --port N|PATH; without either, the first one listed.
Choice ChooseInstrument(const QCommandLineParser& parser);

} // namespace qdl::cli
