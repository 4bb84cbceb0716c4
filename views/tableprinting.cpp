/*
 * Prints the summary and the list through a QPainter on the printer. Each lays out pages at the
 * printer's page size and paints them, and returns false when painting cannot begin or end.
 */
#include "tableprinting.h"

#include "listpage.h"
#include "summarypage.h"
#include "tablegeometry.h"

#include <QPainter>
#include <QPrinter>
#include <algorithm>

namespace qdl {

bool PrintSummary(QPrinter& printer, const CDataloggerDoc& doc, QSize screen) {
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect area(0, 0, printer.width(), printer.height());
    PaintSummaryPage(painter,
                     LayoutSummaryPage(doc, area, PrintScale(area.height(), screen), screen));
    return painter.end();
}

bool PrintList(QPrinter& printer, const ListCells& cells, const QStringList& headers,
               const DateTime& today) {
    // An empty list still gets its page, with the header and the footer.
    const int pages = std::max<int>(1, static_cast<int>(ListPageCount(cells.RowCount())));
    // Example: 3 pages with a chosen range of 2..9 prints 2..3. A range of 0 prints every page,
    // and a start past the end prints the last page.
    const int from = printer.fromPage() > 0 ? std::min(printer.fromPage(), pages) : 1;
    const int to = printer.toPage() > 0 ? std::clamp(printer.toPage(), from, pages) : pages;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QSize printable(printer.width(), printer.height());
    for (int p = from; p <= to; ++p) {
        // A new page comes only between pages, so there is no blank first sheet.
        if (p > from)
            printer.newPage();
        PaintListPage(painter, LayoutListPage(cells, headers, p, printable, today));
    }
    return painter.end();
}

} // namespace qdl
