// The two tabs as widgets, and their printing to PDF files.
#include "ids.h"
#include "loglistview.h"
#include "statistictexts.h"
#include "summaryview.h"
#include "tablesfixture.h"
#include "viewfactory.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qdl {
namespace {

using testing::ThreeSegmentW4;

// The display text of a cell of the list's model.
QString Cell(const QTableView& list, int row, int column) {
    return list.model()->index(row, column).data().toString();
}

QString Header(const QTableView& list, int column) {
    return list.model()->headerData(column, Qt::Horizontal).toString();
}

// Pages of a PDF that Qt wrote: each page is one "/Type /Page" object.
int PdfPages(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromLatin1(f.readAll());
    // Latin-1 keeps every byte as one character. [^s] leaves out the /Type /Pages tree node, so
    // only page objects are counted; -1 means the file could not be opened.
    return static_cast<int>(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

// Sends PrintTo's output to a PDF file.
void PdfPrinter(QPrinter& printer, const QString& path) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
}

// Compares every pixel with the top-left one, so any drawn mark makes the result false.
bool IsUniform(const QImage& image) {
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

TEST(ViewFactory, MakesTheListAndTheSummary) {
    CDataloggerDoc doc = ThreeSegmentW4();
    // The factory picks the class from the tab. Each view is destroyed at the end of its
    // statement, once its type has been checked.
    EXPECT_NE(qobject_cast<CLOGListView*>(CreateDataView(DataTab::List, {&doc}, nullptr).get()),
              nullptr);
    EXPECT_NE(qobject_cast<CSummaryView*>(CreateDataView(DataTab::Summary, {&doc}, nullptr).get()),
              nullptr);
}

TEST(ListView, ShowsTheRowsOfTheCurrentSegment) {
    CDataloggerDoc doc = ThreeSegmentW4();
    doc.m_currentSegment = 1;
    CLOGListView view({&doc}, nullptr);
    view.resize(900, 500);
    view.show();
    QTableView* list = view.List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->objectName(), QString::number(ids::tables::kListControl));
    // 151 rows, the sample count of segment 1.
    EXPECT_EQ(list->model()->rowCount(), 151);
    EXPECT_EQ(list->model()->columnCount(), 6);
    EXPECT_EQ(Cell(*list, 0, 0), "1");
    // Segment 0 holds 5 samples, so row 1 of segment 1 is global sample 5.
    EXPECT_EQ(Cell(*list, 0, 1), SampleTimeText(doc, 5));
    EXPECT_EQ(Cell(*list, 0, 2), doc.FormatValue(doc.Value(5, 0), doc.UnitInUse(0)));
    EXPECT_EQ(list->geometry(), QRect(0, 0, 899, 499));
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_TRUE(list->showGrid());
    EXPECT_TRUE(list->verticalHeader()->isHidden());
    EXPECT_EQ(Header(*list, 0), "No.   ");
    EXPECT_EQ(list->columnWidth(0), 90); // the headless screen is 1920 wide
    EXPECT_EQ(list->columnWidth(1), 225);
    // 6 x 12 x 1920 / 1280 is 108. Like the first two widths, it depends on the 1920-pixel screen.
    EXPECT_EQ(list->columnWidth(2), 6 * 12 * 1920 / 1280);

    // Another segment: its row count and its samples, the model staying consistent.
    QAbstractItemModelTester tester(list->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    doc.m_currentSegment = 2;
    view.OnUpdate();
    EXPECT_EQ(list->model()->rowCount(), 3);
    EXPECT_EQ(Cell(*list, 2, 0), "3");
    // Row 3 of segment 2 is global 5 + 151 + 2 = 158.
    EXPECT_EQ(Cell(*list, 2, 1), SampleTimeText(doc, 158));
    view.resize(400, 300);
    EXPECT_EQ(list->geometry(), QRect(0, 0, 399, 299));
}

TEST(ListView, HeaderKeepsTheUnitItWasMadeWithWhileCellsFollowTheNewUnit) {
    CDataloggerDoc doc = ThreeSegmentW4();
    CLOGListView view({&doc}, nullptr);
    view.show();
    QTableView* list = view.List();
    ASSERT_NE(list, nullptr);
    list->scrollTo(list->model()->index(3, 0));
    // The scroll position before the update, which OnUpdate must keep.
    const int scrolled = list->verticalScrollBar() ? list->verticalScrollBar()->value() : 0;
    doc.m_unitIndex[0] = 1; // °F
    view.OnUpdate();
    // The header text is fixed when the view is made, so it still reads °C.
    EXPECT_EQ(Header(*list, 2), QString::fromUtf8("T1(°C)"));
    // The cell follows the new unit, formatted with the °F name.
    EXPECT_EQ(Cell(*list, 0, 2), doc.FormatValue(doc.Value(0, 0), doc.m_unitName[0][1]));
    EXPECT_EQ(list->verticalScrollBar()->value(), scrolled);
    // Made again (the tab left and chosen again), the view shows the new unit.
    CLOGListView again({&doc}, nullptr);
    again.show();
    EXPECT_EQ(Header(*again.List(), 2), QString::fromUtf8("T1(°F)"));
}

TEST(ListView, EmptyDocumentShowsAnEmptyView) {
    CDataloggerDoc doc;
    CLOGListView view({&doc}, nullptr);
    view.resize(300, 200);
    view.show();
    // With no samples there is no list, and the view paints one colour.
    EXPECT_EQ(view.List(), nullptr);
    EXPECT_TRUE(IsUniform(view.grab().toImage()));
    // Data arriving later (a download into the empty document) makes the list.
    doc = ThreeSegmentW4();
    view.OnUpdate();
    ASSERT_NE(view.List(), nullptr);
    // The list opens on segment 0, which holds 5 samples.
    EXPECT_EQ(view.List()->model()->rowCount(), 5);
}

TEST(ListView, PrintsSeventyFiveRowsAPage) {
    QTemporaryDir dir;
    CDataloggerDoc doc = ThreeSegmentW4();
    struct Case {
        int segment;
        std::uint32_t count;
        int pages;
    };
    // 75 rows a page: 150 rows fill 2 pages, 151 spill onto a third, and 5 fit on one.
    for (const Case& c : {Case{1, 150, 2}, Case{1, 151, 3}, Case{0, 5, 1}}) {
        // The document is rebuilt for each case, so each count override starts from the same data.
        doc = ThreeSegmentW4();
        doc.m_currentSegment = c.segment;
        // Overrides segment 1's sample count, and with it the number of rows to print.
        doc.m_segSampleCount[1] = c.count;
        CLOGListView view({&doc}, nullptr);
        QPrinter printer(QPrinter::HighResolution);
        const QString path = dir.filePath(QStringLiteral("list%1.pdf").arg(c.count));
        PdfPrinter(printer, path);
        view.PrintTo(printer);
        EXPECT_EQ(PdfPages(path), c.pages) << c.count;
    }
    // A chosen page range prints only those pages.
    doc = ThreeSegmentW4();
    doc.m_currentSegment = 1;
    CLOGListView view({&doc}, nullptr);
    QPrinter printer(QPrinter::HighResolution);
    const QString path = dir.filePath(QStringLiteral("range.pdf"));
    PdfPrinter(printer, path);
    // Pages 2 and 3 of segment 1's 3 pages, so 2 pages are written.
    printer.setFromTo(2, 3);
    view.PrintTo(printer);
    EXPECT_EQ(PdfPages(path), 2);
}

TEST(SummaryView, DrawsThePageAndPrintsIt) {
    CDataloggerDoc doc = ThreeSegmentW4();
    CSummaryView view({&doc}, nullptr);
    view.resize(800, 600);
    view.show();
    QWidget* page = view.Page();
    // The scroll size is four fifths of the screen.
    EXPECT_EQ(page->minimumSize(), QSize(1536, 864));
    const QImage image = page->grab().toImage();
    // Drawn marks in the top 40 rows show the title, and marks below them show the figures.
    EXPECT_FALSE(IsUniform(image.copy(0, 0, 1536, 40)));  // the title
    EXPECT_FALSE(IsUniform(image.copy(0, 40, 400, 160))); // the figures

    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    const QString path = dir.filePath(QStringLiteral("summary.pdf"));
    PdfPrinter(printer, path);
    view.PrintTo(printer);
    EXPECT_EQ(PdfPages(path), 1);
}

TEST(SummaryView, EmptyDocumentDrawsOnlyTheTitle) {
    CDataloggerDoc doc;
    CSummaryView view({&doc}, nullptr);
    view.resize(800, 600);
    view.show();
    const QImage image = view.Page()->grab().toImage();
    // The title is still drawn, while everything below it stays blank.
    EXPECT_FALSE(IsUniform(image.copy(0, 0, 1536, 40)));
    EXPECT_TRUE(IsUniform(image.copy(0, 40, 1536, 800)));
}

} // namespace
} // namespace qdl

int main(int argc, char** argv) {
    // Test discovery runs the program without the tests' environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
