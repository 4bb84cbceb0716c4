/*
 * Runs the watch command: it opens a writable archive store, starts demo loggers if asked, and
 * runs an ArchiveWatch inside a Qt event loop until an interrupt stops it. Each event becomes one
 * line on standard output, flushed immediately. The store and the demo devices are created before
 * the watch, and the interrupt guard is installed before Start, so a signal arriving at any point
 * can stop the loop.
 */
#include "archiveoptions.h"
#include "archivestore.h"
#include "archivewatch.h"
#include "clicommon.h"
#include "commands.h"
#include "demologgers.h"
#include "exitcodes.h"
#include "interrupt.h"

#include <QEventLoop>
#include <cstdio>

namespace qdl::cli {

int RunWatch(const QStringList& args) {
    QCommandLineParser parser;
    AddDemoOption(parser);
    AddArchiveOptions(parser);
    if (auto code = ParseCommand(
            parser, args,
            QStringLiteral("Downloads every logger when it is plugged in and keeps the download "
                           "in the archive: DIR/MODEL_SERIAL/BASE.AsmData and .xls, indexed in "
                           "DIR/archive.sqlite or the --database server. Runs until SIGTERM or "
                           "Ctrl+C; one line per event on standard output.")))
        return *code;
    if (!parser.positionalArguments().isEmpty()) {
        PrintError(
            QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().first()));
        return kExitUsage;
    }
    int code = kExitOk;
    // On failure WritableStoreOf leaves its exit code in code and returns nothing, and that code
    // is returned unchanged.
    const auto owned = WritableStoreOf(parser, code);
    if (!owned)
        return code;
    archive::ArchiveStore& store = *owned;
    bool failed = false;
    // The demo object lives until the function returns, so the devices handed to the watch stay
    // valid for the whole run.
    const auto demo = StartDemoIfAsked(parser, failed);
    if (failed)
        return kExitNoInstrument;

    // journald takes a line as it comes: each one flushed at once.
    auto log = [](const QString& line) {
        PrintOut(line);
        std::fflush(stdout);
    };
    log(QStringLiteral("watching, archive %1, index %2")
            .arg(store.Folder(), store.Target().Masked()));
    ArchiveWatch watch(store, DevicesOf(demo.get()), log);
    QEventLoop loop;
    // The guard is declared after watch and loop, so it is destroyed before them and its
    // by-reference capture never outlives them.
    InterruptGuard interrupt([&] {
        watch.Stop();
        loop.quit();
    });
    watch.Start();
    // If Start already stopped the watch, nothing would ever quit the loop, so exec is entered
    // only while the watch is running.
    if (!watch.IsStopped())
        loop.exec();
    log(QStringLiteral("stopped"));
    return kExitOk;
}

} // namespace qdl::cli
