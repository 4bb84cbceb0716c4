// The parts of the workbook writer, one sheet kind per file, over the library's handles.
#pragma once

#include "dataloggerdoc.h"
#include "readingstate.h"
#include "workbookexport.h"

#include <QString>
#include <xlsxwriter.h>

namespace qdl::xlsx {

// The cell formats every sheet shares.
struct Formats {
    lxw_format* title = nullptr;    // bold, larger
    lxw_format* header = nullptr;   // bold header row
    lxw_format* time = nullptr;     // yyyy-mm-dd hh:mm:ss
    lxw_format* value = nullptr;    // the decimals values are shown with
    lxw_format* duration = nullptr; // [h]:mm:ss
    lxw_format* alarm = nullptr;    // one decimal, as the alarm limits are shown
};

// The first failure of the library, with what was being written.
class Errors {
public:
    void Check(lxw_error e, const char* what) {
        if (e != LXW_NO_ERROR && m_first == LXW_NO_ERROR) {
            m_first = e;
            m_what = QString::fromUtf8(what);
        }
    }
    // A failure the library reports only as a missing result: what says it all.
    void Fail(const QString& what) {
        if (m_first == LXW_NO_ERROR) {
            m_first = LXW_ERROR_MEMORY_MALLOC_FAILED;
            m_what = what;
            m_whatOnly = true;
        }
    }
    bool Ok() const { return m_first == LXW_NO_ERROR; }
    QString Text() const;

private:
    lxw_error m_first = LXW_NO_ERROR;
    QString m_what;
    bool m_whatOnly = false;
};

// The cell text of a state column for a reading without a number.
const char* StateText(ReadingState state);

void WriteSummarySheet(lxw_workbook* book, const Formats& f, const CDataloggerDoc& doc,
                       Errors& errors);
void WriteSegmentSheets(lxw_workbook* book, const Formats& f, const CDataloggerDoc& doc,
                        std::uint32_t segment, const WorkbookOptions& options, Errors& errors);
void WriteChartSheet(lxw_workbook* book, const Formats& f, const CDataloggerDoc& doc,
                     std::uint32_t segment, const WorkbookOptions& options, Errors& errors);

// A local time as a date cell, or as its ISO text where no date number exists.
void WriteTime(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const DateTime& t,
               const Formats& f, Errors& errors);

} // namespace qdl::xlsx
