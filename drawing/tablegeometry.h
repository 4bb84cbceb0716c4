// The numbers of the summary page and of the data list, on the screen and on paper, as
// plain functions of the screen size, the scale and the page size.
#pragma once

#include "localtime.h"

#include <QSize>
#include <QString>
#include <cstdint>

namespace qdl {

// The summary page drawn at scale S (1 on the screen, printable height / screen height on
// paper) in an area whose top left is (left, top).
struct SummaryMetrics {
    double scale = 1;
    int fontHeight = 0; // character height in pixels (the fonts' negative height)
    int linePitch = 0;  // L
    int labelX = 0;     // x0
    int valueX = 0;     // x1
    int top = 0;

    int LineY(int line) const { return top + line * linePitch; }
    int TitleX(int width, int titleChars) const;
    int UnderlineDy() const;
    int UnderlineEnd(int nameChars) const;
};

SummaryMetrics MakeSummaryMetrics(QSize screen, double scale, int left, int top);
// Printable height / screen height.
double PrintScale(int printableHeight, QSize screen);

// The data list on the screen.
int ListColumnWidth(int column, int headerChars, QSize screen);
int ListFontHeight(QSize screen); // character height in pixels
int ListFontWidth(QSize screen);  // average character width in pixels

// The data list on paper.
inline constexpr std::uint32_t kListRowsPerPage = 75;
inline constexpr int kListPrintLeft = 100;

struct ListPageMetrics {
    int height = 0; // printable height
    int width = 0;  // printable width
    int line = 0;
    int charWidth = 0;
    int cell = 0;

    int HeaderY() const { return line; }
    int RowY(std::uint32_t rowOnPage) const { return static_cast<int>(rowOnPage + 2) * line; }
    int FooterX() const { return width / 2 - cell * 5; }
    int FooterY() const { return height - 2 * line; }
};

ListPageMetrics MakeListPageMetrics(QSize printable);
std::uint32_t ListPageCount(std::uint32_t rows);
// The first row of page p (1-based) and one past its last.
std::uint32_t ListPageFirstRow(int page);
std::uint32_t ListPageEndRow(int page, std::uint32_t rows);
// "%d/%m/%y  page%d".
QString ListFooterText(const DateTime& today, int page);

} // namespace qdl
