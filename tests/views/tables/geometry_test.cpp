/*
 * Checks the layout arithmetic of the summary page, the list's column widths, its paging at 75
 * rows and the printed list page's positions. Screen and page sizes are fixed, so each expected
 * number can be worked out by hand.
 */
#include "tablegeometry.h"

#include <gtest/gtest.h>

namespace qdl {
namespace {

TEST(SummaryMetrics, ScaleMultipliesEverySizeAfterTheScreenTruncation) {
    struct Case {
        QSize screen;
        double scale;
        int font, line, x0, x1;
    };
    // Screen-dependent sizes are fixed before scaling, and the product is truncated. For example,
    // 31 × 12.5 = 387.5 ends as 387. A 1280×1024 screen gives a line of 30, and 800×600 a font of
    // 8.
    const Case cases[] = {
        {{1920, 1080}, 1.0, 14, 31, 10, 196},
        {{1920, 1080}, 2.0, 28, 62, 20, 392}, // printable height twice the screen height
        {{1280, 1024}, 1.0, 14, 30, 10, 196},
        {{800, 600}, 1.0, 8, 17, 10, 196},
        {{1920, 1080}, 12.5, 175, 387, 125, 2450},
    };
    for (const Case& c : cases) {
        const SummaryMetrics m = MakeSummaryMetrics(c.screen, c.scale, 0, 0);
        EXPECT_EQ(m.fontHeight, c.font) << c.scale;
        EXPECT_EQ(m.linePitch, c.line) << c.scale;
        EXPECT_EQ(m.labelX, c.x0) << c.scale;
        EXPECT_EQ(m.valueX, c.x1) << c.scale;
    }
    // With x offset 5 and y offset 7, labelX is 5 + 20, LineY(3) is 7 + 3 × 62, and
    // UnderlineEnd(2) is 5 + 392 + 2 characters × 22.
    const SummaryMetrics m = MakeSummaryMetrics({1920, 1080}, 2.0, 5, 7);
    EXPECT_EQ(m.labelX, 25);
    EXPECT_EQ(m.LineY(3), 7 + 3 * 62);
    EXPECT_EQ(m.UnderlineDy(), 40);
    EXPECT_EQ(m.UnderlineEnd(2), 5 + 392 + 44);
    // The integer half width, 500, less 10 characters × 16 at scale 2.
    EXPECT_EQ(m.TitleX(1001, 10), 500 - 160);
    // Printable height ÷ screen height: 2160 ÷ 1080 = 2.
    EXPECT_DOUBLE_EQ(PrintScale(2160, {1920, 1080}), 2.0);
    EXPECT_DOUBLE_EQ(PrintScale(100, {0, 0}), 100.0); // no screen height: no division by zero
}

TEST(ListColumns, WidthsFollowTheScreenAndTheHeaderLength) {
    const QSize screen(1920, 1080);
    // Characters × base × screen width ÷ 1280. Columns 0 and 1 use a base of 10 (6 × 15 = 90).
    // Data columns use 12, or 9 past 15 characters (16 × 13.5 = 216).
    EXPECT_EQ(ListColumnWidth(0, 6, screen), 90);
    EXPECT_EQ(ListColumnWidth(1, 15, screen), 225);
    EXPECT_EQ(ListColumnWidth(2, 6, screen), 108);  // T1(°C): 12 pixels a character
    EXPECT_EQ(ListColumnWidth(3, 15, screen), 270); // 15 characters still get 12
    EXPECT_EQ(ListColumnWidth(3, 16, screen), 216); // longer ones 9
    EXPECT_EQ(ListColumnWidth(0, 6, {1280, 1024}), 60);
    EXPECT_EQ(ListFontHeight(screen), 14);
    EXPECT_EQ(ListFontWidth(screen), 9);
    EXPECT_EQ(ListFontHeight({1280, 1024}), 14);
    EXPECT_EQ(ListFontWidth({1280, 1024}), 6);
}

TEST(ListPages, SeventyFiveRowsToAPage) {
    struct Case {
        std::uint32_t rows;
        std::uint32_t pages;
        std::uint32_t lastPageRows;
    };
    // Page counts round up: 5000000 rows make 66667 pages, the last holding 5000000 − 66666 × 75 =
    // 50.
    const Case cases[] = {{0, 0, 0},    {1, 1, 1},   {75, 1, 75},         {76, 2, 1},
                          {150, 2, 75}, {151, 3, 1}, {5000000, 66667, 50}};
    for (const Case& c : cases) {
        EXPECT_EQ(ListPageCount(c.rows), c.pages) << c.rows;
        if (c.pages == 0)
            continue;
        const int last = static_cast<int>(c.pages);
        EXPECT_EQ(ListPageEndRow(last, c.rows) - ListPageFirstRow(last), c.lastPageRows) << c.rows;
    }
    // FirstRow is zero-based and EndRow exclusive, so page 2 of 151 rows covers rows 75 to 149.
    EXPECT_EQ(ListPageFirstRow(2), 75u);
    EXPECT_EQ(ListPageEndRow(2, 151), 150u);
}

TEST(ListPages, MetricsAndFooterOfAPage) {
    // Line is 12800 ÷ 80 = 160 and character 9000 ÷ 150 = 60, giving a cell of 90. RowY(r) = (r +
    // 2) × 160. The footer sits 5 cells left of the centre and two lines above the bottom.
    const ListPageMetrics m = MakeListPageMetrics({9000, 12800});
    EXPECT_EQ(m.line, 160);
    EXPECT_EQ(m.charWidth, 60);
    EXPECT_EQ(m.cell, 90);
    EXPECT_EQ(m.HeaderY(), 160);
    EXPECT_EQ(m.RowY(0), 320);
    EXPECT_EQ(m.RowY(74), 76 * 160);
    EXPECT_EQ(m.FooterX(), 4500 - 450);
    EXPECT_EQ(m.FooterY(), 12800 - 320);
    EXPECT_EQ(MakeListPageMetrics({151, 80}).cell, 1); // trunc(1 x 1.5)

    // Date as dd/mm/yy, two blanks, then "page" with no blank before the number.
    EXPECT_EQ(ListFooterText({2026, 12, 14, 9, 0, 0}, 3), "14/12/26  page3");
    EXPECT_EQ(ListFooterText({2009, 1, 5, 0, 0, 0}, 12), "05/01/09  page12");
}

} // namespace
} // namespace qdl
