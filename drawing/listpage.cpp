/*
 * Turns one page of the data list into placed texts and then draws them. LayoutListPage fixes the
 * position of every header, cell and footer in device pixels from the page metrics. PaintListPage
 * only picks a font fitted to those metrics and draws what the layout holds, so one ListPage can
 * be painted on the device it was laid out for.
 */
#include "listpage.h"

#include "fontfit.h"

#include <QPainter>
#include <algorithm>

namespace qdl {

ListPage LayoutListPage(const ListCells& cells, const QStringList& headers, int page,
                        QSize printable, const DateTime& today) {
    ListPage out;
    out.metrics = MakeListPageMetrics(printable);
    const ListPageMetrics& m = out.metrics;
    // Every column is as wide as its header's characters, so the trailing blanks of
    // "No.   " and "Time           " make room for the number and the time.
    std::vector<int> columnX;
    int x = kListPrintLeft;
    for (const QString& h : headers) {
        columnX.push_back(x);
        out.header.push_back({x, m.HeaderY(), h});
        x += static_cast<int>(h.size()) * m.cell;
    }
    // Columns beyond either the header list or the cells' column count are dropped, so columnX is
    // never indexed past its end.
    const int columns = std::min(static_cast<int>(columnX.size()), cells.ColumnCount());
    const std::uint32_t first = ListPageFirstRow(page);
    const std::uint32_t end = ListPageEndRow(page, cells.RowCount());
    for (std::uint32_t r = first; r < end; ++r) {
        std::vector<PlacedText>& row = out.rows.emplace_back();
        for (int k = 0; k < columns; ++k)
            row.push_back({columnX[k], m.RowY(r - first), cells.Text(r, k)});
    }
    out.footer = {m.FooterX(), m.FooterY(), ListFooterText(today, page)};
    return out;
}

void PaintListPage(QPainter& painter, const ListPage& page) {
    const ListPageMetrics& m = page.metrics;
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::ExtraLight);
    painter.setFont(FitFont(font, m.line, m.charWidth, painter.device(), FontHeight::Cell));
    const int ascent = painter.fontMetrics().ascent();
    const auto draw = [&](const PlacedText& t) {
        // PlacedText y is the top of the text, so the ascent moves it to the baseline drawText
        // expects. Empty texts draw nothing.
        if (!t.text.isEmpty())
            painter.drawText(t.x, t.y + ascent, t.text);
    };
    for (const PlacedText& t : page.header)
        draw(t);
    for (const auto& row : page.rows)
        for (const PlacedText& t : row)
            draw(t);
    draw(page.footer);
    painter.restore();
}

} // namespace qdl
