// A segment's samples: "Segment K" with a header row, "No." (from 1 in each segment),
// "Time" as a date cell and one typed number per channel; a channel with readings shown
// "OL" or "----" gets a state column after it, and such a reading an empty value. A sheet
// holds rowsPerSheet rows; the rest continues on "Segment K (2)", "Segment K (3)" ...
#include "sampleclock.h"
#include "sheetcells.h"
#include "valuetext.h"
#include "workbookparts.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qdl::xlsx {

namespace {

// The layout of one channel, shared by every part sheet of a segment: its value column, whether a
// state column follows, and its header "name (unit)".
struct ChannelColumns {
    ValueText value;
    lxw_col_t column = 0;
    bool hasState = false;
    QString header;
};

// Whether some reading of the channel in the segment has no number.
bool HasReadingWithoutNumber(const CDataloggerDoc& doc, std::uint32_t s, int c,
                             const ValueText& value) {
    // Every sample of the segment is scanned before any row is written, because the column layout
    // must be fixed first. One reading without a number gives the channel a state column on every
    // part sheet.
    for (std::uint64_t g = doc.SegmentFirst(s); g < doc.SegmentEnd(s); ++g) {
        if (!value.Read(doc.Value(g, c)).IsValid())
            return true;
    }
    return false;
}

double WidthOf(const QString& text, double least) {
    return std::max(least, static_cast<double>(text.size()) + 2);
}

QByteArray SheetName(std::uint32_t s, std::uint64_t part) {
    // For example, s = 0 with part 0 gives "Segment 1", and s = 2 with part 1 gives "Segment 3
    // (2)".
    QByteArray name = "Segment " + QByteArray::number(s + 1);
    if (part > 0)
        name += " (" + QByteArray::number(part + 1) + ')';
    return name;
}

} // namespace

void WriteSegmentSheets(lxw_workbook* book, const Formats& f, const CDataloggerDoc& doc,
                        std::uint32_t s, const WorkbookOptions& options, Errors& errors) {
    const int channels = doc.ChannelCount();
    std::vector<ChannelColumns> columns;
    // Columns 0 and 1 hold No. and Time, and channels start at 2, taking two columns when they
    // need a state column. For example, with three channels where only the second needs one, they
    // get 2, 3 (state 4) and 5, so lastColumn is 5.
    lxw_col_t next = 2;
    for (int c = 0; c < channels; ++c) {
        ChannelColumns col{ValueText(doc, c), next, false,
                           doc.m_channelName[c] + QStringLiteral(" (") + doc.UnitInUse(c) + u')'};
        col.hasState = HasReadingWithoutNumber(doc, s, c, col.value);
        next = static_cast<lxw_col_t>(next + (col.hasState ? 2 : 1));
        columns.push_back(std::move(col));
    }
    const lxw_col_t lastColumn = static_cast<lxw_col_t>(next - 1);
    const std::uint64_t count = doc.m_segments[s].sampleCount;
    // A rowsPerSheet of 0 counts as 1, so the division never divides by zero, and an empty segment
    // still gets one header-only sheet. For example, 2 500 000 samples at 1 048 575 rows make 3
    // parts: 1 048 575, 1 048 575 and 402 850 rows.
    const std::uint64_t perSheet = std::max<std::uint32_t>(options.rowsPerSheet, 1);
    const std::uint64_t parts = std::max<std::uint64_t>(1, (count + perSheet - 1) / perSheet);
    const QByteArray countText = QByteArray::number(static_cast<qulonglong>(count));

    // The clock and n run across all parts, so on "Segment K (2)" the numbering continues at 1 048
    // 576 by default, with matching times.
    SampleClock clock(doc, s);
    std::uint64_t n = 0;
    for (std::uint64_t part = 0; part < parts && errors.Ok(); ++part) {
        const QByteArray name = SheetName(s, part);
        lxw_worksheet* sheet = workbook_add_worksheet(book, name.constData());
        if (!sheet) {
            errors.Fail(
                QStringLiteral("the sheet %1 could not be added").arg(QString::fromUtf8(name)));
            return;
        }
        const lxw_row_t rows = static_cast<lxw_row_t>(std::min(perSheet, count - n));
        const char* what = name.constData();
        errors.Check(worksheet_write_string(sheet, 0, 0, "No.", f.header), what);
        errors.Check(worksheet_write_string(sheet, 0, 1, "Time", f.header), what);
        // The No. column is as wide as the total count's digits plus 2, and at least 6.
        errors.Check(
            worksheet_set_column(sheet, 0, 0, std::max(6.0, countText.size() + 2.0), nullptr),
            what);
        errors.Check(worksheet_set_column(sheet, 1, 1, 20, nullptr), what);
        for (const ChannelColumns& col : columns) {
            errors.Check(worksheet_write_string(sheet, 0, col.column,
                                                SheetText(col.header).constData(), f.header),
                         what);
            errors.Check(worksheet_set_column(sheet, col.column, col.column,
                                              WidthOf(col.header, 10), nullptr),
                         what);
            if (col.hasState) {
                const lxw_col_t state = static_cast<lxw_col_t>(col.column + 1);
                // &col - columns.data() recovers the channel index, because columns holds one
                // entry per channel in channel order.
                const QString header =
                    doc.m_channelName[&col - columns.data()] + QStringLiteral(" state");
                errors.Check(worksheet_write_string(sheet, 0, state, SheetText(header).constData(),
                                                    f.header),
                             what);
                errors.Check(
                    worksheet_set_column(sheet, state, state, WidthOf(header, 10), nullptr), what);
            }
        }
        worksheet_freeze_panes(sheet, 1, 0);
        // Printed one page wide, the header on every page.
        worksheet_fit_to_pages(sheet, 1, 0);
        errors.Check(worksheet_repeat_rows(sheet, 0, 0), what);
        // The filter spans the header row down to this part's last data row, across every column.
        errors.Check(worksheet_autofilter(sheet, 0, 0, rows, lastColumn), what);

        // The rows, in order: the library keeps only the current one in memory.
        lxw_error failed = LXW_NO_ERROR;
        const std::uint64_t first = doc.SegmentFirst(s);
        for (lxw_row_t r = 1; r <= rows && failed == LXW_NO_ERROR; ++r, ++n) {
            failed = worksheet_write_number(sheet, r, 0, static_cast<double>(n + 1), nullptr);
            const DateTime t = clock.At(n);
            // Only the ISO-text fallback goes through WriteTime, which reports into errors rather
            // than into failed.
            if (const auto date = SheetDateNumber(t)) {
                if (failed == LXW_NO_ERROR)
                    failed = worksheet_write_number(sheet, r, 1, *date, f.time);
            } else {
                WriteTime(sheet, r, 1, t, f, errors);
            }
            for (int c = 0; c < channels && failed == LXW_NO_ERROR; ++c) {
                const ChannelColumns& col = columns[static_cast<std::size_t>(c)];
                const float raw = doc.Value(first + n, c);
                const Reading reading = col.value.Read(raw);
                // A valid reading goes in the value column as a number. Otherwise the value cell
                // stays empty and the state text goes in the state column, which
                // HasReadingWithoutNumber created for just such a reading.
                if (reading.IsValid())
                    failed = worksheet_write_number(sheet, r, col.column,
                                                    SheetNumber(reading.shown), f.value);
                else
                    failed =
                        worksheet_write_string(sheet, r, static_cast<lxw_col_t>(col.column + 1),
                                               StateText(reading.state), nullptr);
            }
        }
        // Only the first failing cell write of the part is recorded, labelled with the sheet name.
        errors.Check(failed, what);
    }
}

} // namespace qdl::xlsx
