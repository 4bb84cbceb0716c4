#include "clicommon.h"

#include "demologgers.h"
#include "exitcodes.h"

#include <QTextStream>
#include <cstdio>

namespace qdl::cli {

void PrintOut(const QString& text) {
    QTextStream out(stdout);
    out << text << '\n';
}

void PrintErr(const QString& text) {
    QTextStream err(stderr);
    err << text << '\n';
}

void PrintError(const QString& text) {
    PrintErr(QStringLiteral("datalogger-cli: ") + text);
}

std::optional<int> ParseCommand(QCommandLineParser& parser, const QStringList& args,
                                const QString& description) {
    parser.setApplicationDescription(description);
    const QCommandLineOption help({"h", "help"}, QStringLiteral("Shows this help."));
    parser.addOption(help);
    if (!parser.parse(args)) {
        PrintError(parser.errorText());
        return kExitUsage;
    }
    if (parser.isSet(help)) {
        QTextStream(stdout) << parser.helpText();
        return kExitOk;
    }
    return std::nullopt;
}

void AddDemoOption(QCommandLineParser& parser) {
    parser.addOption({QStringLiteral("demo"),
                      QStringLiteral("Use emulated loggers of every model instead of hardware.")});
}

std::unique_ptr<sim::DemoLoggers> StartDemoIfAsked(const QCommandLineParser& parser, bool& failed) {
    failed = false;
    if (!parser.isSet(QStringLiteral("demo")))
        return nullptr;
    auto demo = std::make_unique<sim::DemoLoggers>();
    if (!demo->IsValid()) {
        PrintError(QStringLiteral("cannot start the demo loggers: ") + demo->ErrorText());
        failed = true;
        return nullptr;
    }
    return demo;
}

} // namespace qdl::cli
