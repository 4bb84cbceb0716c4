// Where the archive's index lives: a SQLite file, or a PostgreSQL server named by a URL
// postgresql://user[:password]@host[:port]/name. A password in the URL is used but never
// shown: Masked() is the text for messages and logs.
#pragma once

#include <QString>
#include <optional>

namespace qdl::archive {

struct DatabaseTarget {
    enum class Kind { Sqlite, Postgres };
    Kind kind = Kind::Sqlite;
    QString sqlitePath; // Sqlite
    QString host;       // Postgres: empty for the local socket
    int port = 5432;
    QString user;
    QString password; // empty: libpq's own sources (PGPASSFILE, ~/.pgpass)
    QString name;

    // For messages: the file, or the URL with any password replaced by "***".
    QString Masked() const;
};

// The SQLite index inside an archive folder.
inline constexpr char kSqliteFileName[] = "archive.sqlite";
DatabaseTarget SqliteIn(const QString& archiveFolder);

// Parses a postgresql:// (or postgres://) URL; nullopt with error set when it is not one.
// The error never repeats the password.
std::optional<DatabaseTarget> ParsePostgresUrl(const QString& url, QString& error);

} // namespace qdl::archive
