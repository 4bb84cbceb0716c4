// The save command: one chosen base path, two files (the data file and the text export),
// each replaced only by a complete new version. Also the single-file saves and exports the
// framework's save, the command line and the export menu use.
#pragma once

#include "datafile.h"
#include "filepath.h"
#include "localtime.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace qdl {

inline constexpr char16_t kDataFileSuffix[] = u".AsmData";
inline constexpr char16_t kTextExportSuffix[] = u".xls";

// The model code (m_instrumentName up to the first "_", all of a name without one) and the local
// time formatted with " %y-%m-%d %H.%M.%S", e.g. "W4 15-03-12 14.05.33". Characters that could name
// another folder or end the name ("/", "\", control characters) become "_".
QString DefaultSaveBaseName(QStringView instrumentName, const DateTime& localTime);

// Any text made safe as one file-name component (see DefaultSaveBaseName).
QString SafeFileNamePart(QStringView text);

// Writes base + ".AsmData" and base + ".xls" (base used as typed: "run1.xls" gives
// "run1.xls.AsmData" and "run1.xls.xls"). Sets m_saved once the data file is in place.
// On failure nothing partial is left: each target keeps its old contents or is absent.
// Every save here goes through AtomicFile (links followed, byte names kept).
FileResult SaveDataset(CDataloggerDoc& doc, const FilePath& base);

// The data file alone, at exactly this path; sets m_saved on success.
FileResult SaveDataFile(CDataloggerDoc& doc, const FilePath& path);
// The text export alone, and the CSV export, at exactly this path.
FileResult SaveTextExport(const CDataloggerDoc& doc, const FilePath& path);
FileResult SaveCsvExport(const CDataloggerDoc& doc, const FilePath& path);
// The CSV export starting with the UTF-8 byte-order mark when byteOrderMark is set.
FileResult SaveCsvExport(const CDataloggerDoc& doc, const FilePath& path, bool byteOrderMark);

} // namespace qdl
