/*
 * Applies the options that pick one logger from a discovery: --instrument matches a record's
 * MODEL_SERIAL name, --port matches a port number or a device path, and with neither a reading
 * command takes the first record while a writing command needs exactly one logger connected.
 * StartLoggerCommand runs the shared start of logger commands in order: reject stray arguments,
 * start the demo loggers when asked, build the LoggerLink on their devices or the machine's, then
 * choose. On any failure it prints the reason and leaves record empty, with the exit code set.
 */
#include "instrumentchoice.h"

#include "clicommon.h"
#include "demologgers.h"
#include "exitcodes.h"
#include "instrumentopener.h"

#include <QFileInfo>

namespace qdl::cli {

void AddInstrumentOptions(QCommandLineParser& parser) {
    parser.addOption({QStringLiteral("instrument"),
                      QStringLiteral("The logger MODEL_SERIAL, as 'list' shows it."),
                      QStringLiteral("MODEL_SERIAL")});
    parser.addOption({QStringLiteral("port"),
                      QStringLiteral("The logger's port: its number n (ttyUSBn) or device path."),
                      QStringLiteral("N|PATH")});
}

namespace {

// Equal strings match at once; otherwise both are resolved through links to canonical paths, so a
// link and its target match, while a path that does not exist resolves to empty and never matches.
bool SameDevice(const QString& a, const QString& b) {
    if (a == b)
        return true;
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

} // namespace

Choice ChooseInstrument(const QCommandLineParser& parser,
                        const std::optional<std::vector<InstrumentRecord>>& found, bool writes) {
    Choice choice;
    // A failed discovery (nullopt) and an empty one give the same error.
    if (!found || found->empty()) {
        choice.exitCode = kExitNoInstrument;
        choice.error =
            QStringLiteral("no logger found (is it plugged in? try 'datalogger-cli list')");
        return choice;
    }
    const std::vector<InstrumentRecord>& list = *found;
    const QString name = parser.value(QStringLiteral("instrument"));
    const QString port = parser.value(QStringLiteral("port"));
    // Both options together are a usage error, even when they would name the same logger.
    if (parser.isSet(QStringLiteral("instrument")) && parser.isSet(QStringLiteral("port"))) {
        choice.exitCode = kExitUsage;
        choice.error = QStringLiteral("give either --instrument or --port, not both");
        return choice;
    }
    if (parser.isSet(QStringLiteral("instrument"))) {
        for (const auto& r : list)
            if (r.InstrumentName() == name) {
                choice.record = r;
                return choice;
            }
        choice.exitCode = kExitNoInstrument;
        choice.error = QStringLiteral("no logger %1 found").arg(name);
        return choice;
    }
    if (parser.isSet(QStringLiteral("port"))) {
        bool isNumber = false;
        const int n = port.toInt(&isNumber);
        // A numeric --port is compared with comPort, any other text with the device path; the
        // first match in discovery order wins.
        for (const auto& r : list)
            if ((isNumber && r.comPort == n) || (!isNumber && SameDevice(DevicePathOf(r), port))) {
                choice.record = r;
                return choice;
            }
        choice.exitCode = kExitNoInstrument;
        choice.error = QStringLiteral("no logger on port %1").arg(port);
        return choice;
    }
    // The error lists every connected logger's name, so the user can pick one for --instrument.
    if (writes && list.size() > 1) {
        QStringList names;
        for (const auto& r : list)
            names << r.InstrumentName();
        choice.exitCode = kExitUsage;
        choice.error = QStringLiteral("%1 loggers are connected (%2); name the one to write with "
                                      "--instrument or --port")
                           .arg(list.size())
                           .arg(names.join(QStringLiteral(", ")));
        return choice;
    }
    choice.record = list.front();
    return choice;
}

LoggerCommandStart StartLoggerCommand(const QCommandLineParser& parser, bool writes) {
    LoggerCommandStart start;
    if (!parser.positionalArguments().isEmpty()) {
        PrintError(
            QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().first()));
        start.exitCode = kExitUsage;
        return start;
    }
    bool failed = false;
    start.demo = StartDemoIfAsked(parser, failed);
    if (failed) {
        start.exitCode = kExitNoInstrument;
        return start;
    }
    // The link stays in start, so the controller that did the discovery can later open the chosen
    // record.
    start.link = std::make_unique<LoggerLink>(DevicesOf(start.demo.get()));
    Choice choice = ChooseInstrument(parser, start.link->Controller().FindInstruments(), writes);
    if (!choice.record) {
        PrintError(choice.error);
        start.exitCode = choice.exitCode;
        return start;
    }
    start.record = std::move(choice.record);
    return start;
}

} // namespace qdl::cli
