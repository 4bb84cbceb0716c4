// The dataset as a spreadsheet workbook (.xlsx) that opens right in any spreadsheet
// program, whatever its language: a "Summary" sheet; per segment a "Segment K" sheet of
// typed cells (continued on "Segment K (2)" ... past a sheet's last row) and a "Chart K"
// sheet with its channels against time. Written row by row, so memory does not grow with
// the samples.
#pragma once

#include "datafile.h"
#include "filepath.h"

#include <QIODevice>
#include <QString>
#include <cstdint>

namespace qdl {

inline constexpr char16_t kWorkbookSuffix[] = u".xlsx";
// A sheet's rows (1 048 576) less its header row.
inline constexpr std::uint32_t kSheetDataRows = 1048575;
inline constexpr std::uint32_t kChartPoints = 4000;

struct WorkbookOptions {
    std::uint32_t rowsPerSheet = kSheetDataRows; // data rows before a segment continues
    std::uint32_t chartPoints = kChartPoints;    // at most, per channel
    QString creator = QStringLiteral("Quorvane Datalogger");
};

// Writes the workbook at path; an existing file there is replaced only by a complete new
// one, and on failure nothing partial is left.
FileResult SaveWorkbook(const CDataloggerDoc& doc, const FilePath& path,
                        const WorkbookOptions& options = {});
// The same workbook written to a device (standard output).
FileResult WriteWorkbook(const CDataloggerDoc& doc, QIODevice& out,
                         const WorkbookOptions& options = {});

} // namespace qdl
