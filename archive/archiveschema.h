// The index's tables and their migrations. Version 1 is the first schema; every later
// version is a list of statements that brings the one before it up to date. A database
// is migrated in one transaction, so it is at one version or the next, never between.
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace qdl::archive {

// The version this program writes.
int CurrentSchemaVersion();

// Brings the database up to CurrentSchemaVersion (creating it when empty). Refuses a
// database of a newer version. Empty on success, else the reason.
QString MigrateSchema(QSqlDatabase& db);

// Creates the tables of version `version` only (tests build an old database with it).
QString MigrateSchemaTo(QSqlDatabase& db, int version);

// The version the database is at; 0 when it has no schema yet, -1 when it cannot be read.
int SchemaVersionOf(QSqlDatabase& db);

} // namespace qdl::archive
