/*
 * Turns the screen size, a scale and the printable page size into the pixel positions and sizes
 * that the summary page and the data list use. It also does the list's page arithmetic and writes
 * its footer text. Screen widths are divided by 1280 and heights by 1024, and paper values are the
 * screen values times printable height over screen height.
 */
#include "tablegeometry.h"

#include <algorithm>

namespace qdl {

namespace {

int Trunc(double v) {
    return static_cast<int>(v);
}

// A height of zero or less becomes 1, so PrintScale never divides by zero.
int ScreenHeight(QSize screen) {
    return screen.height() > 0 ? screen.height() : 1;
}

} // namespace

int SummaryMetrics::TitleX(int width, int titleChars) const {
    return Trunc(width / 2 - titleChars * 8 * scale);
}

int SummaryMetrics::UnderlineDy() const {
    return Trunc(20 * scale);
}

int SummaryMetrics::UnderlineEnd(int nameChars) const {
    return Trunc(valueX + nameChars * 11 * scale);
}

SummaryMetrics MakeSummaryMetrics(QSize screen, double scale, int left, int top) {
    const int h = screen.height();
    SummaryMetrics m;
    m.scale = scale;
    // The height is divided as an integer before scaling, and the negative product truncates
    // toward zero: a 768-pixel screen gives -10752 / 1024 = -10, so fontHeight is 10 at scale 1.
    m.fontHeight = -Trunc((h * -14 / 1024) * scale);
    m.linePitch = Trunc((h * 30 / 1024) * scale);
    m.labelX = left + Trunc(10 * scale);
    // 14 units for each of the 14 characters of "Sampling rate:", the longest label.
    m.valueX = left + Trunc(14 * 14 * scale);
    m.top = top;
    return m;
}

double PrintScale(int printableHeight, QSize screen) {
    return static_cast<double>(printableHeight) / ScreenHeight(screen);
}

int ListColumnWidth(int column, int headerChars, QSize screen) {
    const int w = screen.width();
    switch (column) {
    case 0:
        return w * 60 / 1280;
    case 1:
        return w * 150 / 1280;
    default:
        // Header columns get 12 units a character, long ones 9: at width 1280, 10 characters give
        // 120 pixels and 20 give 180.
        return headerChars * (headerChars > 15 ? 9 : 12) * w / 1280;
    }
}

int ListFontHeight(QSize screen) {
    return -(screen.height() * -14 / 1024);
}

int ListFontWidth(QSize screen) {
    return screen.width() * 6 / 1280;
}

ListPageMetrics MakeListPageMetrics(QSize printable) {
    ListPageMetrics m;
    m.height = printable.height();
    m.width = printable.width();
    m.line = m.height / 80;
    m.charWidth = m.width / 150;
    m.cell = Trunc(m.charWidth * 1.5);
    return m;
}

std::uint32_t ListPageCount(std::uint32_t rows) {
    // Rounds up: 150 rows make 2 pages, 151 make 3, none make 0.
    return rows / kListRowsPerPage + (rows % kListRowsPerPage != 0 ? 1 : 0);
}

std::uint32_t ListPageFirstRow(int page) {
    return page < 1 ? 0 : static_cast<std::uint32_t>(page - 1) * kListRowsPerPage;
}

std::uint32_t ListPageEndRow(int page, std::uint32_t rows) {
    const std::uint64_t end = std::uint64_t{ListPageFirstRow(page)} + kListRowsPerPage;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(end, rows));
}

QString ListFooterText(const DateTime& today, int page) {
    return QStringLiteral("%1/%2/%3  page%4")
        .arg(today.day, 2, 10, QLatin1Char('0'))
        .arg(today.month, 2, 10, QLatin1Char('0'))
        .arg(((today.year % 100) + 100) % 100, 2, 10, QLatin1Char('0'))
        .arg(page);
}

} // namespace qdl
