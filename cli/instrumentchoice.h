// Finding the loggers and choosing the one a command acts on.
#pragma once

#include "instrumenttable.h"
#include "loggerlink.h"

#include <QCommandLineParser>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace qdl::sim {
class DemoLoggers;
}

namespace qdl::cli {

// Adds --instrument and --port.
void AddInstrumentOptions(QCommandLineParser& parser);

struct Choice {
    std::optional<InstrumentRecord> record;
    int exitCode = 0;
    QString error;
};

// The start of every command that talks to a logger, after its options are parsed: no
// stray arguments, the demo loggers when --demo asks for them, and the chosen logger.
// record is empty (the reason printed) when the command must end with exitCode.
struct LoggerCommandStart {
    std::unique_ptr<sim::DemoLoggers> demo; // kept for the command's whole run
    std::unique_ptr<LoggerLink> link;       // the controller that found the loggers
    std::optional<InstrumentRecord> record;
    int exitCode = 0;
};
// writes: the command writes into the logger, so with several loggers connected it needs
// --instrument or --port rather than taking the first one.
LoggerCommandStart StartLoggerCommand(const QCommandLineParser& parser, bool writes = false);

// Picks from what a discovery found the logger named by --instrument MODEL_SERIAL or
// --port N|PATH; without either, the only one connected (the first one listed when the
// command only reads).
Choice ChooseInstrument(const QCommandLineParser& parser,
                        const std::optional<std::vector<InstrumentRecord>>& found,
                        bool writes = false);

} // namespace qdl::cli
