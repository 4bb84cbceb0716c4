/*
 * Prints onto a paged device by laying out and painting the same pages the views draw: the summary
 * is scaled to the printable height, and the list is printed page by page.
 */
#include "tableprinting.h"

#include "listpage.h"
#include "summarypage.h"
#include "tablegeometry.h"

#include <QPageRanges>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

namespace qdl {

bool PrintSummary(QPagedPaintDevice& printer, const CDataloggerDoc& doc, std::uint32_t segment,
                  QSize screen) {
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect area(0, 0, printer.width(), printer.height());
    PaintSummaryPage(
        painter, LayoutSummaryPage(doc, segment, area, PrintScale(area.height(), screen), screen));
    return painter.end();
}

bool PrintList(QPagedPaintDevice& printer, const ListCells& cells, const QStringList& headers,
               const DateTime& today) {
    // An empty list still gets its page, with the header and the footer.
    const int pages = std::max<int>(1, static_cast<int>(ListPageCount(cells.RowCount())));
    const QPageRanges chosen = printer.pageRanges();
    const int first = chosen.isEmpty() ? 0 : chosen.firstPage();
    const int last = chosen.isEmpty() ? 0 : chosen.lastPage();
    // An empty range reads as 0 and means every page. Otherwise the range is held inside the pages
    // that exist, so with 3 pages a chosen 2 to 9 prints 2 and 3.
    const int from = first > 0 ? std::min(first, pages) : 1;
    const int to = last > 0 ? std::clamp(last, from, pages) : pages;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QSize printable(printer.width(), printer.height());
    for (int p = from; p <= to; ++p) {
        // A new page starts only between pages, so no blank page follows the last.
        if (p > from)
            printer.newPage();
        PaintListPage(painter, LayoutListPage(cells, headers, p, printable, today));
    }
    return painter.end();
}

} // namespace qdl
