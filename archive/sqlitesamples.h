// The samples of one download into a SQLite index straight through SQLite's own statement
// interface, inside the transaction the caller holds: a download of millions of samples
// spends its time in SQLite, not in binding each value through the generic SQL layer.
#pragma once

#include "dataloggerdoc.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace qdl::archive {

// nullopt when the connection is not SQLite's (the caller takes the generic path);
// otherwise an empty string on success or SQLite's message.
std::optional<QString> InsertSamplesSqlite(QSqlDatabase& db, qint64 downloadId, qint64 instrumentId,
                                           const CDataloggerDoc& doc);

} // namespace qdl::archive
