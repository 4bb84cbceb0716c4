// The options that name an archive: its folder (--archive, by default ~/Datalogger Archive)
// and the database of its index (--database URL; by default the SQLite file in the folder).
#pragma once

#include "databaseurl.h"

#include <QCommandLineParser>
#include <QString>
#include <memory>
#include <optional>

namespace qdl::archive {
class ArchiveStore;
}

namespace qdl::cli {

void AddArchiveOptions(QCommandLineParser& parser);

struct ArchiveTarget {
    QString folder;
    archive::DatabaseTarget database;
};

// The archive the options name; nullopt after printing why (a bad URL).
std::optional<ArchiveTarget> ArchiveTargetOf(const QCommandLineParser& parser);

// The archive the options name, once it is known that its folder can be written; null
// after printing why, with exitCode set (a bad option, or a folder that cannot be written).
std::unique_ptr<archive::ArchiveStore> WritableStoreOf(const QCommandLineParser& parser,
                                                       int& exitCode);

} // namespace qdl::cli
