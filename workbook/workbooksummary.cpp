// The "Summary" sheet: per segment the summary's lines as label and value cells, numbers
// as numbers, times as dates, with the unit beside the number and the time of an extreme
// after it. A statistic the summary shows as "----" or "OL" has an empty value and its
// state.
#include "alarmlimit.h"
#include "sheetcells.h"
#include "statistictexts.h"
#include "summarylines.h"
#include "valuetext.h"
#include "workbookparts.h"

#include <cmath>

namespace qdl::xlsx {

namespace {

// The fixed columns of the Summary sheet: A label, B value, C unit, D time of an extreme, E state
// of a reading without a number.
enum Column : lxw_col_t { kLabel, kValue, kUnit, kTime, kState };

// Writes into the current row m_row, which only Next and Skip advance (Skip marks a blank row).
// Every write reports into the shared Errors labelled "Summary".
class SummaryWriter {
public:
    SummaryWriter(lxw_worksheet* sheet, const Formats& f, Errors& errors)
        : m_sheet(sheet), m_f(f), m_errors(errors) {}

    lxw_row_t Row() const { return m_row; }
    void Skip() { ++m_row; }
    void Text(lxw_col_t col, const QString& text, lxw_format* format = nullptr) {
        m_errors.Check(
            worksheet_write_string(m_sheet, m_row, col, SheetText(text).constData(), format),
            "Summary");
    }
    void Number(lxw_col_t col, double v, lxw_format* format = nullptr) {
        m_errors.Check(worksheet_write_number(m_sheet, m_row, col, v, format), "Summary");
    }
    void Time(lxw_col_t col, const std::optional<DateTime>& t) {
        // An absent time leaves the cell empty.
        if (t)
            WriteTime(m_sheet, m_row, col, *t, m_f, m_errors);
    }
    // A reading: its number and unit, or an empty value and its state.
    void Value(const Reading& r, const QString& unit) {
        if (r.IsValid()) {
            Number(kValue, SheetNumber(r.shown), m_f.value);
            Text(kUnit, unit);
        } else {
            // The value and unit cells stay empty, and only the state text goes in column E.
            m_errors.Check(
                worksheet_write_string(m_sheet, m_row, kState, StateText(r.state), nullptr),
                "Summary");
        }
    }
    void Next() { ++m_row; }

private:
    lxw_worksheet* m_sheet;
    const Formats& m_f;
    Errors& m_errors;
    lxw_row_t m_row = 0;
};

// Writes one channel's block: a heading row, then Maximum, Minimum, Average and any alarm rows,
// one row each, leaving w on the row after them.
void WriteChannel(SummaryWriter& w, const Formats& f, const CDataloggerDoc& doc, std::uint32_t s,
                  int c, const SummaryChannel& lines) {
    const QString& unit = doc.UnitInUse(c);
    const ValueText value(doc, c);
    const ChannelStatistics& stats = doc.Statistics(s, c);
    w.Text(kLabel, lines.label);
    w.Text(kValue, lines.name, f.header);
    w.Next();

    // Extremes: none when no reading counted.
    const bool counted = stats.extremes.has_value();
    const auto extreme = [&](const QString& label, float stored, std::uint32_t index) {
        w.Text(kLabel, label);
        // When nothing was counted, an Invalid reading is shown, so the values of the defaulted
        // Extremes are never read.
        const Reading r = counted ? value.Read(stored) : Reading{ReadingState::Invalid, 0, 0};
        w.Value(r, unit);
        // Only a shown number gets the time of the sample that produced it.
        if (r.IsValid())
            w.Time(kTime, SampleDateTime(doc, index));
        w.Next();
    };
    const Extremes extremes = stats.extremes.value_or(Extremes{});
    extreme(QStringLiteral("Maximum:"), extremes.max, extremes.maxIndex);
    extreme(QStringLiteral("Minimum:"), extremes.min, extremes.minIndex);

    // The average the summary shows: none where it says "----".
    w.Text(kLabel, QStringLiteral("Average:"));
    // The average is left empty when the summary lines mark it Invalid or the statistics hold
    // none.
    w.Value(lines.averageState == ReadingState::Invalid || !stats.average
                ? Reading{ReadingState::Invalid, 0, 0}
                : value.Read(*stats.average),
            unit);
    w.Next();

    const auto alarm = [&](const QString& label, AlarmEdge edge) {
        w.Text(kLabel, label);
        // The limit cell is the number from AlarmLimitValue with one decimal; the line text only
        // decides whether the row appears.
        w.Number(kValue, AlarmLimitValue(doc, c, edge), f.alarm);
        w.Text(kUnit, unit);
        w.Next();
    };
    if (!lines.highAlarm.isEmpty())
        alarm(QStringLiteral("High Alarm:"), AlarmEdge::High);
    if (!lines.lowAlarm.isEmpty())
        alarm(QStringLiteral("Low Alarm:"), AlarmEdge::Low);
}

} // namespace

void WriteSummarySheet(lxw_workbook* book, const Formats& f, const CDataloggerDoc& doc,
                       Errors& errors) {
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Summary");
    if (!sheet) {
        errors.Fail(QStringLiteral("the sheet Summary could not be added"));
        return;
    }
    errors.Check(worksheet_set_column(sheet, kLabel, kLabel, 16, nullptr), "Summary");
    errors.Check(worksheet_set_column(sheet, kValue, kValue, 22, nullptr), "Summary");
    errors.Check(worksheet_set_column(sheet, kUnit, kUnit, 8, nullptr), "Summary");
    errors.Check(worksheet_set_column(sheet, kTime, kTime, 20, nullptr), "Summary");
    errors.Check(worksheet_set_column(sheet, kState, kState, 10, nullptr), "Summary");

    worksheet_fit_to_pages(sheet, 1, 0); // printed one page wide
    SummaryWriter w(sheet, f, errors);
    w.Text(kLabel, doc.m_instrumentName + QStringLiteral(" SUMMARY"), f.title);
    w.Next();
    // No further segment starts once a write has failed, and each segment block begins after a
    // blank row.
    for (std::uint32_t s = 0; s < doc.SegmentCount() && errors.Ok(); ++s) {
        w.Skip();
        const SegmentSummary lines = MakeSegmentSummary(doc, s);
        w.Text(kLabel, QStringLiteral("Segment %1").arg(s + 1), f.header);
        w.Text(kValue, QStringLiteral("Value"), f.header);
        w.Text(kUnit, QStringLiteral("Unit"), f.header);
        w.Text(kTime, QStringLiteral("Time"), f.header);
        w.Text(kState, QStringLiteral("State"), f.header);
        w.Next();
        const std::uint32_t count = doc.m_segments[s].sampleCount;
        const std::uint32_t interval = doc.m_segments[s].interval;
        w.Text(kLabel, QStringLiteral("Sampling rate:"));
        w.Number(kValue, interval);
        w.Text(kUnit, QStringLiteral("second"));
        w.Next();
        w.Text(kLabel, QStringLiteral("Samples:"));
        w.Number(kValue, count);
        w.Next();
        w.Text(kLabel, QStringLiteral("Start Time:"));
        // An empty segment has no first or last sample, so both times stay empty.
        if (count > 0)
            w.Time(kValue, SampleDateTime(doc, doc.SegmentFirst(s)));
        w.Next();
        w.Text(kLabel, QStringLiteral("End Time:"));
        if (count > 0)
            w.Time(kValue, SampleDateTime(doc, doc.SegmentEnd(s) - 1));
        w.Next();
        // The count times the interval, as the summary's log time.
        w.Text(kLabel, QStringLiteral("Log Time:"));
        // Spreadsheet durations are in days, so seconds are divided by 86 400. For example, 3600
        // samples at 10 s make 36 000 s, or 0.41667 days, shown as 10:00:00.
        w.Number(kValue, static_cast<double>(count) * interval / 86400.0, f.duration);
        w.Next();
        w.Skip();
        // Only channels present in both the document and the summary lines are written, so a
        // shorter lines list is never read past its end.
        for (int c = 0; c < doc.ChannelCount() && c < static_cast<int>(lines.channels.size()); ++c)
            WriteChannel(w, f, doc, s, c, lines.channels[static_cast<std::size_t>(c)]);
    }
}

} // namespace qdl::xlsx
