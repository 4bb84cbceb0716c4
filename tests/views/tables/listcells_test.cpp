/*
 * Checks ListCells, which turns one segment into rows of sample number, time and one formatted
 * reading per channel. Also checks ListHeaders, and LayoutListPage, which places those cells, the
 * headers and a footer on a printed page. Row r of segment s reads the global sample at the
 * segment's first index plus r. Cells read the document at each call, and anything outside the
 * rows, the columns or the stored samples comes back empty.
 */
#include "listcells.h"
#include "listpage.h"
#include "statistictexts.h"
#include "tablesfixture.h"

#include <gtest/gtest.h>

namespace qdl {
namespace {

using testing::MakeDoc;
using testing::ThreeSegmentW4;

TEST(ListCells, RowZeroOfTheSecondSegmentReadsItsFirstSample) {
    const CDataloggerDoc doc = ThreeSegmentW4();
    // Segment 1 follows the 5 samples of segment 0, so its row 0 is global sample 5 and row 150 is
    // sample 155.
    const ListCells cells(doc, 1);
    ASSERT_EQ(cells.RowCount(), 151u);
    // Two fixed columns, number and time, plus one per channel of the W4.
    ASSERT_EQ(cells.ColumnCount(), 6);
    EXPECT_EQ(cells.Text(0, 0), "1");
    // The number column counts from 1, and the time keeps a leading blank.
    EXPECT_EQ(cells.Text(0, 1), " 02/07/15 22:22:00"); // day/month/year
    EXPECT_EQ(cells.Text(0, 1), SampleTimeText(doc, 5));
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(cells.Text(0, 2 + c), doc.FormatValue(doc.Value(5, c), doc.UnitInUse(c))) << c;
    // The last row, and rows asked out of order, are as fast and as right as the first.
    EXPECT_EQ(cells.Text(150, 0), "151");
    EXPECT_EQ(cells.Text(150, 1), SampleTimeText(doc, 155));
    EXPECT_EQ(cells.Text(150, 5), doc.FormatValue(doc.Value(155, 3), doc.UnitInUse(3)));
    EXPECT_EQ(cells.Text(2, 1), SampleTimeText(doc, 7));
    // Outside the rows and columns: nothing.
    EXPECT_EQ(cells.Text(151, 0), "");
    EXPECT_EQ(cells.Text(0, 6), "");
    EXPECT_EQ(cells.Text(0, -1), "");
}

TEST(ListCells, ModelRulesAndTheUnitInUse) {
    CDataloggerDoc w2 = MakeDoc(QStringLiteral("W2_00002"), 2, {{3, 10}});
    // On a W2 this reading shows as dashes. The unit index picks the second unit name for
    // formatting.
    w2.Value(1, 0) = -3276.8f;
    w2.m_unitIndex[1] = 1; // °F
    const ListCells w2Cells(w2, 0);
    EXPECT_EQ(w2Cells.Text(1, 2), "----");
    EXPECT_EQ(w2Cells.Text(0, 3), w2.FormatValue(w2.Value(0, 1), w2.m_unitName[1][1]));

    CDataloggerDoc photo = MakeDoc(QStringLiteral("PHOTOPROBE_00004"), 1, {{2, 1}});
    photo.Value(0, 0) = 1234.5f;
    photo.Value(1, 0) = 999.0f;
    const ListCells photoCells(photo, 0);
    // A photo-probe reading from 1000 up gets a k suffix (1234.5 as 1.23k); below that it has two
    // decimals.
    EXPECT_EQ(photoCells.Text(0, 2), "1.23k");
    EXPECT_EQ(photoCells.Text(1, 2), "999.00");
}

TEST(ListCells, HeadersCarryNameAndUnitInUse) {
    CDataloggerDoc doc = ThreeSegmentW4();
    // Channel 2 switches to its third unit, so its header reads T3(K). The fixed headers are
    // padded to 6 and 15 characters.
    doc.m_unitIndex[2] = 2;
    EXPECT_EQ(ListHeaders(doc),
              QStringList({"No.   ", "Time           ", QString::fromUtf8("T1(°C)"),
                           QString::fromUtf8("T2(°C)"), "T3(K)", QString::fromUtf8("T4(°C)")}));
    // A document with no channels keeps only the two fixed headers.
    EXPECT_EQ(ListHeaders(CDataloggerDoc()), QStringList({"No.   ", "Time           "}));
}

TEST(ListCells, NoRowsWithoutSamplesAndNoneBeyondTheStoredOnes) {
    const CDataloggerDoc empty;
    EXPECT_EQ(ListCells(empty, 0).RowCount(), 0u);
    const CDataloggerDoc doc = ThreeSegmentW4();
    // There is no segment 3, so no rows.
    EXPECT_EQ(ListCells(doc, 3).RowCount(), 0u);
    // A record whose counts claim more samples than it holds shows those it holds.
    CDataloggerDoc cut = ThreeSegmentW4();
    // 400 values over 4 channels hold 100 samples. Segment 1, starting at sample 5, keeps 95 rows;
    // segment 2, starting at 156, keeps none.
    cut.m_values.resize(4 * 100);
    EXPECT_EQ(ListCells(cut, 1).RowCount(), 95u);
    EXPECT_EQ(ListCells(cut, 2).RowCount(), 0u);
    // Samples replaced by fewer before the rows are counted again: empty cells, no reading
    // past the array.
    CDataloggerDoc doc2 = ThreeSegmentW4();
    // These cells were made with 151 rows. After the resize only samples 0 to 9 remain, so rows 0
    // to 4 still read, and row 5 on comes back empty.
    const ListCells stale(doc2, 1);
    doc2.m_values.resize(4 * 10);
    EXPECT_EQ(stale.Text(0, 2), doc2.FormatValue(doc2.Value(5, 0), doc2.UnitInUse(0)));
    EXPECT_EQ(stale.Text(4, 5), doc2.FormatValue(doc2.Value(9, 3), doc2.UnitInUse(3)));
    EXPECT_EQ(stale.Text(5, 2), "");
    EXPECT_EQ(stale.Text(150, 2), "");
}

TEST(ListPage, RowsHeaderAndFooterOfEachPage) {
    const CDataloggerDoc doc = ThreeSegmentW4();
    const ListCells cells(doc, 1);
    const QStringList headers = ListHeaders(doc);
    // The page size gives a line of 160 and a cell of 90.
    const QSize printable(9000, 12800); // line 160, cell 90
    const DateTime today{2026, 12, 14, 10, 0, 0};

    const ListPage first = LayoutListPage(cells, headers, 1, printable, today);
    ASSERT_EQ(first.header.size(), 6u);
    // Each column starts 100 in and moves right by the header characters before it × 90. That is 6
    // for "No.   ", 15 for the time and 6 per channel.
    const int expectedX[] = {100,           100 + 6 * 90,  100 + 21 * 90,
                             100 + 27 * 90, 100 + 33 * 90, 100 + 39 * 90};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(first.header[k].x, expectedX[k]) << k;
        EXPECT_EQ(first.header[k].y, 160);
        EXPECT_EQ(first.header[k].text, headers[k]);
    }
    ASSERT_EQ(first.rows.size(), 75u);
    EXPECT_EQ(first.rows[0][0].text, "1");
    // The header lies one line down (160) and row 0 two lines down (320); row 74 is at 76 × 160.
    EXPECT_EQ(first.rows[0][0].y, 320);
    EXPECT_EQ(first.rows[74][0].text, "75");
    EXPECT_EQ(first.rows[74][1].x, expectedX[1]);
    EXPECT_EQ(first.rows[74][5].y, 76 * 160);
    EXPECT_EQ(first.footer.text, "14/12/26  page1");
    EXPECT_EQ(first.footer.x, 4500 - 450);
    EXPECT_EQ(first.footer.y, 12800 - 320);

    // Back from page 3 to page 2: rows 76 to 150 again.
    const ListPage second = LayoutListPage(cells, headers, 2, printable, today);
    // Each page is laid out from its number alone: page 2 holds rows 76 to 150, its first row
    // again at 320.
    ASSERT_EQ(second.rows.size(), 75u);
    EXPECT_EQ(second.rows.front()[0].text, "76");
    EXPECT_EQ(second.rows.front()[0].y, 320);
    EXPECT_EQ(second.rows.back()[0].text, "150");

    const ListPage third = LayoutListPage(cells, headers, 3, printable, today);
    // 151 rows leave one for page 3.
    ASSERT_EQ(third.rows.size(), 1u);
    EXPECT_EQ(third.rows[0][0].text, "151");
    EXPECT_EQ(third.rows[0][1].text, SampleTimeText(doc, 155));
    EXPECT_EQ(third.footer.text, "14/12/26  page3");
}

} // namespace
} // namespace qdl
