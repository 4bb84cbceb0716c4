/*
 * Runs an external Python script on a written workbook and parses the JSON it prints; Sheet,
 * SheetNames and Cell then walk that JSON. A failed run becomes an object with only "error", so
 * Sheet then finds nothing and Cell returns null.
 */
#include "workbookreader.h"

#include <QJsonDocument>
#include <QProcess>

namespace qdl::testing {

QJsonObject ReadWorkbook(const QString& path, int rows) {
    QProcess python;
    python.start(QStringLiteral(QDL_PYTHON),
                 {QStringLiteral(QDL_READWORKBOOK_PATH), path, QString::number(rows)});
    // Waits up to 600000 ms, which is ten minutes, enough for a sheet of a million rows. A
    // timeout, crash or non-zero exit code all give the error object, carrying stderr followed by
    // QProcess's error string.
    if (!python.waitForFinished(600000) || python.exitStatus() != QProcess::NormalExit ||
        python.exitCode() != 0)
        return {{"error", QString::fromUtf8(python.readAllStandardError()) + python.errorString()}};
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

QJsonObject Sheet(const QJsonObject& book, const QString& name) {
    for (const QJsonValue& s : book["sheets"].toArray())
        if (s["name"].toString() == name)
            return s.toObject();
    return {};
}

QStringList SheetNames(const QJsonObject& book) {
    QStringList names;
    for (const QJsonValue& s : book["sheets"].toArray())
        names << s["name"].toString();
    return names;
}

QJsonValue Cell(const QJsonObject& sheet, int row, int column) {
    const QJsonArray rows = sheet["rows"].toArray();
    if (row >= rows.size())
        return QJsonValue::Null;
    const QJsonArray cells = rows[row].toArray();
    return column < cells.size() ? cells[column] : QJsonValue(QJsonValue::Null);
}

} // namespace qdl::testing
