// What the workbook's cells hold, worked out without the library: spreadsheet date
// numbers, the numbers of readings, and texts as UTF-8.
#pragma once

#include "localtime.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace qdl {

// The spreadsheet's date number of a local time: days since 1899-12-30 and the time of
// day as a fraction. Nothing outside 1900-03-01 .. 9999-12-31, which spreadsheets cannot
// show as dates (before March 1900 their day count is off by the phantom 29 February).
std::optional<double> SheetDateNumber(const DateTime& t);

// The double that prints as the shortest text of v as a float, so a stored 23.4f reads
// 23.4 in the cell, not 23.3999996185303. Values beyond float's range pass unchanged.
double SheetNumber(double v);

// A text for the library as UTF-8; a text longer than a cell holds (32767 bytes) is cut
// at a character boundary.
QByteArray SheetText(const QString& text);

} // namespace qdl
