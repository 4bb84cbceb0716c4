// "Chart K": the segment's channels against time, one chart per vertical axis the graph
// uses (the library draws one value axis per chart), each axis titled with its units. The
// charts read their points from columns beside them: every sample while at most
// chartPoints fit, otherwise each bucket's minimum and maximum (see ChartPoints).
#include "chartpoints.h"
#include "sampleclock.h"
#include "sheetcells.h"
#include "valuetext.h"
#include "workbookparts.h"

#include <QStringList>
#include <cmath>
#include <vector>

namespace qdl::xlsx {

namespace {

// The points' columns start past the charts, so they do not lie under them.
constexpr lxw_col_t kPointsColumn = 18;
constexpr double kChartWidthScale = 2.0;  // of the library's 480 x 288 pixels
constexpr double kChartHeightScale = 1.6; // two charts fit a landscape page
constexpr lxw_row_t kChartRows = 24;      // rows of 20 pixels a chart covers, and a gap

lxw_color_t ColourOf(Colour bgr) {
    const std::uint32_t r = bgr & 0xFF, g = (bgr >> 8) & 0xFF, b = (bgr >> 16) & 0xFF;
    return (r << 16) | (g << 8) | b;
}

} // namespace

void WriteChartSheet(lxw_workbook* book, const Formats& f, const CDataloggerDoc& doc,
                     std::uint32_t s, const WorkbookOptions& options, Errors& errors) {
    const std::uint64_t count = doc.m_segments[s].sampleCount;
    if (count == 0)
        return; // nothing to draw
    const QByteArray name = "Chart " + QByteArray::number(s + 1);
    lxw_worksheet* sheet = workbook_add_worksheet(book, name.constData());
    if (!sheet) {
        errors.Fail(QStringLiteral("the sheet %1 could not be added").arg(QString::fromUtf8(name)));
        return;
    }
    const char* what = name.constData();
    const int channels = doc.ChannelCount();
    const std::uint64_t first = doc.SegmentFirst(s);

    // Each channel's points, then the rows in order.
    std::vector<std::vector<ChartPoint>> points(static_cast<std::size_t>(channels));
    for (int c = 0; c < channels; ++c) {
        const ValueText value(doc, c);
        ReduceForChart(
            count, options.chartPoints,
            [&](std::uint64_t n) { return value.Read(doc.Value(first + n, c)).Number(); },
            points[static_cast<std::size_t>(c)]);
    }
    const std::uint64_t rows = ChartRows(count, options.chartPoints);
    std::vector<QString> headers;
    for (int c = 0; c < channels; ++c) {
        const lxw_col_t timeCol = static_cast<lxw_col_t>(kPointsColumn + 2 * c);
        headers.push_back(doc.m_channelName[c] + QStringLiteral(" (") + doc.UnitInUse(c) + u')');
        errors.Check(worksheet_write_string(sheet, 0, timeCol, "Time", f.header), what);
        errors.Check(worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(timeCol + 1),
                                            SheetText(headers.back()).constData(), f.header),
                     what);
        errors.Check(worksheet_set_column(sheet, timeCol, timeCol, 20, nullptr), what);
    }
    SampleClock clock(doc, s);
    for (std::uint64_t r = 0; r < rows && errors.Ok(); ++r) {
        for (int c = 0; c < channels; ++c) {
            const ChartPoint& p = points[static_cast<std::size_t>(c)][r];
            if (!p.value)
                continue; // a gap in the line
            const auto row = static_cast<lxw_row_t>(r + 1);
            const lxw_col_t timeCol = static_cast<lxw_col_t>(kPointsColumn + 2 * c);
            WriteTime(sheet, row, timeCol, clock.At(p.sample), f, errors);
            errors.Check(worksheet_write_number(sheet, row, static_cast<lxw_col_t>(timeCol + 1),
                                                SheetNumber(*p.value), f.value),
                         what);
        }
    }

    // The time axis spans the segment.
    SampleClock ends(doc, s);
    const auto start = SheetDateNumber(ends.At(0));
    const auto end = SheetDateNumber(ends.At(count - 1));
    const QByteArray title =
        SheetText(doc.m_instrumentName + QStringLiteral(" Segment %1").arg(s + 1));
    const lxw_row_t lastRow = static_cast<lxw_row_t>(rows);
    int placed = 0;
    for (int axis = 0; axis < 2; ++axis) {
        QStringList units;
        std::vector<int> members;
        for (int c = 0; c < channels; ++c)
            if ((doc.m_axisOf[c] != 0 ? 1 : 0) == axis) {
                members.push_back(c);
                if (!units.contains(doc.UnitInUse(c)))
                    units.push_back(doc.UnitInUse(c));
            }
        if (members.empty())
            continue;
        lxw_chart* chart = workbook_add_chart(book, LXW_CHART_SCATTER_STRAIGHT);
        if (!chart) {
            errors.Fail(QStringLiteral("the chart could not be added"));
            return;
        }
        chart_title_set_name(chart, title.constData());
        chart_legend_set_position(chart, LXW_CHART_LEGEND_BOTTOM);
        for (int c : members) {
            const lxw_col_t timeCol = static_cast<lxw_col_t>(kPointsColumn + 2 * c);
            lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
            if (!series) {
                errors.Fail(QStringLiteral("the chart could not be added"));
                return;
            }
            chart_series_set_categories(series, name.constData(), 1, timeCol, lastRow, timeCol);
            chart_series_set_values(series, name.constData(), 1,
                                    static_cast<lxw_col_t>(timeCol + 1), lastRow,
                                    static_cast<lxw_col_t>(timeCol + 1));
            // The series' name is its column's header.
            chart_series_set_name_range(series, name.constData(), 0,
                                        static_cast<lxw_col_t>(timeCol + 1));
            lxw_chart_line line{};
            line.color = ColourOf(doc.m_channelColour[c]);
            line.width = 1.25;
            chart_series_set_line(series, &line);
        }
        const QByteArray valueTitle = SheetText(units.join(QStringLiteral(", ")));
        chart_axis_set_name(chart->y_axis, valueTitle.constData());
        chart_axis_set_name(chart->x_axis, "Time");
        chart_axis_set_num_format(chart->x_axis, "yyyy-mm-dd hh:mm");
        if (start && end && *end > *start) {
            chart_axis_set_min(chart->x_axis, *start);
            chart_axis_set_max(chart->x_axis, *end);
        }
        chart_axis_set_label_position(chart->x_axis, LXW_CHART_AXIS_LABEL_POSITION_LOW);
        lxw_chart_options place{};
        place.x_scale = kChartWidthScale;
        place.y_scale = kChartHeightScale;
        errors.Check(worksheet_insert_chart_opt(
                         sheet, static_cast<lxw_row_t>(1 + placed * kChartRows), 1, chart, &place),
                     what);
        ++placed;
    }
    // Printed (and converted to PDF) as the charts alone, on one landscape page.
    worksheet_set_landscape(sheet);
    errors.Check(worksheet_print_area(sheet, 0, 0, static_cast<lxw_row_t>(placed * kChartRows),
                                      kPointsColumn - 2),
                 what);
    worksheet_fit_to_pages(sheet, 1, 1);
}

} // namespace qdl::xlsx
