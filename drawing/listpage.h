// One printed page of the data list: the header, up to 75 rows and the date and page
// footer, placed in device pixels, and the drawing routine the printer, the preview and
// PDF files share.
#pragma once

#include "listcells.h"
#include "localtime.h"
#include "tablegeometry.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

class QPainter;

namespace qdl {

struct PlacedText {
    int x = 0;
    int y = 0; // top of the text
    QString text;
};

struct ListPage {
    ListPageMetrics metrics;
    std::vector<PlacedText> header;
    std::vector<std::vector<PlacedText>> rows;
    PlacedText footer;
};

// Page p (1-based) of cells, with the list's column headers, on a printable area.
ListPage LayoutListPage(const ListCells& cells, const QStringList& headers, int page,
                        QSize printable, const DateTime& today);

void PaintListPage(QPainter& painter, const ListPage& page);

} // namespace qdl
