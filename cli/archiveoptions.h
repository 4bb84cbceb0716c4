// The options that name an archive: its folder (--archive, by default ~/Datalogger Archive)
// and the database of its index (--database URL; by default the SQLite file in the folder).
#pragma once

#include "databaseurl.h"

#include <QCommandLineParser>
#include <QString>
#include <optional>

namespace qdl::cli {

void AddArchiveOptions(QCommandLineParser& parser);

struct ArchiveTarget {
    QString folder;
    archive::DatabaseTarget database;
};

// The archive the options name; nullopt after printing why (a bad URL).
std::optional<ArchiveTarget> ArchiveTargetOf(const QCommandLineParser& parser);

} // namespace qdl::cli
