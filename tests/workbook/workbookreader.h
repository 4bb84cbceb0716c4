// A workbook read back by the Python reader (openpyxl), as JSON.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace qdl::testing {

// The reader's JSON for the workbook at path, its first `rows` rows of each sheet; an
// object with "error" when it could not be read.
QJsonObject ReadWorkbook(const QString& path, int rows = 8);

// The sheet of that name, or an empty object.
QJsonObject Sheet(const QJsonObject& book, const QString& name);
QStringList SheetNames(const QJsonObject& book);
// Cell (row, column), both 0-based, of the rows read; null where the cell is empty.
QJsonValue Cell(const QJsonObject& sheet, int row, int column);

} // namespace qdl::testing
