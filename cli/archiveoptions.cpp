/*
 * Turns the --archive and --database options, shared by the archive commands, into an
 * ArchiveTarget: an absolute folder plus either the PostgreSQL index the URL names or the SQLite
 * index in that folder. WritableStoreOf builds on ArchiveTargetOf and adds the check that the
 * folder can be written, mapping each kind of refusal to its own exit code.
 */
#include "archiveoptions.h"

#include "archivestore.h"
#include "clicommon.h"
#include "exitcodes.h"

#include <QDir>

namespace qdl::cli {

void AddArchiveOptions(QCommandLineParser& parser) {
    parser.addOption({QStringLiteral("archive"),
                      QStringLiteral("The archive folder (default: ~/Datalogger Archive)."),
                      QStringLiteral("DIR")});
    parser.addOption(
        {QStringLiteral("database"),
         QStringLiteral("The index on a PostgreSQL server, postgresql://user@host:port/name, "
                        "instead of DIR/archive.sqlite. Give the password in ~/.pgpass or "
                        "PGPASSFILE rather than in the URL."),
         QStringLiteral("URL")});
}

std::optional<ArchiveTarget> ArchiveTargetOf(const QCommandLineParser& parser) {
    ArchiveTarget target;
    // An empty folder is refused whether it was given or came from the default.
    target.folder = parser.isSet(QStringLiteral("archive"))
                        ? parser.value(QStringLiteral("archive"))
                        : archive::DefaultArchiveFolder();
    if (target.folder.isEmpty()) {
        PrintError(QStringLiteral("empty archive folder"));
        return std::nullopt;
    }
    // Made absolute so the folder stays the same for every later path built from it, whatever the
    // current directory.
    target.folder = QDir(target.folder).absolutePath();
    if (parser.isSet(QStringLiteral("database"))) {
        QString error;
        const auto database =
            archive::ParsePostgresUrl(parser.value(QStringLiteral("database")), error);
        if (!database) {
            PrintError(error);
            return std::nullopt;
        }
        target.database = *database;
    } else {
        target.database = archive::SqliteIn(target.folder);
    }
    return target;
}

std::unique_ptr<archive::ArchiveStore> WritableStoreOf(const QCommandLineParser& parser,
                                                       int& exitCode) {
    const auto target = ArchiveTargetOf(parser);
    if (!target) {
        exitCode = kExitUsage;
        return nullptr;
    }
    auto store = std::make_unique<archive::ArchiveStore>(target->folder, target->database);
    // CheckWritable returns a reason only when the folder cannot be written.
    if (const auto why = store->CheckWritable()) {
        PrintError(*why);
        exitCode = kExitFile;
        return nullptr;
    }
    return store;
}

} // namespace qdl::cli
