// The two tabs as widgets, and their printing to PDF files.
#include "contrast.h"
#include "ids.h"
#include "listcells.h"
#include "loglistview.h"
#include "statistictexts.h"
#include "summaryview.h"
#include "tablesfixture.h"
#include "viewfactory.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace qdl {
namespace {

using testing::ThreeSegmentW4;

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
    return static_cast<int>(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

void PdfPrinter(QPrinter& printer, const QString& path) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
}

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
    EXPECT_NE(qobject_cast<CLOGListView*>(CreateDataView(DataTab::List, {&doc}, nullptr).get()),
              nullptr);
    EXPECT_NE(qobject_cast<CSummaryView*>(CreateDataView(DataTab::Summary, {&doc}, nullptr).get()),
              nullptr);
}

TEST(ListView, ShowsTheRowsOfTheCurrentSegment) {
    CDataloggerDoc doc = ThreeSegmentW4();
    GraphState graph;
    graph.m_segment = 1;
    CLOGListView view({&doc, &graph}, nullptr);
    view.resize(900, 500);
    view.show();
    QTableView* list = view.List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->objectName(), "dataListTable");
    EXPECT_EQ(list->model()->rowCount(), 151);
    EXPECT_EQ(list->model()->columnCount(), 6);
    EXPECT_EQ(Cell(*list, 0, 0), "1");
    EXPECT_EQ(Cell(*list, 0, 1), SampleTimeText(doc, 5));
    EXPECT_EQ(Cell(*list, 0, 2), doc.FormatValue(doc.Value(5, 0), doc.UnitInUse(0)));
    EXPECT_EQ(list->geometry(), QRect(0, 0, 899, 499));
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_TRUE(list->showGrid());
    EXPECT_TRUE(list->verticalHeader()->isHidden());
    EXPECT_EQ(Header(*list, 0), "No.   ");
    EXPECT_EQ(list->columnWidth(0), 90); // the headless screen is 1920 wide
    EXPECT_EQ(list->columnWidth(1), 225);
    EXPECT_EQ(list->columnWidth(2), 6 * 12 * 1920 / 1280);

    // Another segment: its row count and its samples, the model staying consistent.
    QAbstractItemModelTester tester(list->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    graph.m_segment = 2;
    view.OnUpdate();
    EXPECT_EQ(list->model()->rowCount(), 3);
    EXPECT_EQ(Cell(*list, 2, 0), "3");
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
    const int scrolled = list->verticalScrollBar() ? list->verticalScrollBar()->value() : 0;
    doc.m_unitIndex[0] = 1; // °F
    view.OnUpdate();
    EXPECT_EQ(Header(*list, 2), QString::fromUtf8("T1(°C)"));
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
    EXPECT_EQ(view.List(), nullptr);
    EXPECT_TRUE(IsUniform(view.grab().toImage()));
    // Data arriving later (a download into the empty document) makes the list.
    doc = ThreeSegmentW4();
    view.OnUpdate();
    ASSERT_NE(view.List(), nullptr);
    EXPECT_EQ(view.List()->model()->rowCount(), 5);
}

// The views of a document connect to it: one changed() reaches every one of them (and
// the views of another document not at all), with nobody listing the views.
TEST(ListView, EveryViewOfTheDocumentFollowsItsChangeSignal) {
    CDataloggerDoc doc = ThreeSegmentW4();
    CDataloggerDoc otherDoc = ThreeSegmentW4();
    GraphState graph;
    GraphState otherGraph;
    DocumentChanges changes;
    DocumentChanges otherChanges;
    CLOGListView first({&doc, &graph, &changes}, nullptr);
    CLOGListView second({&doc, &graph, &changes}, nullptr);
    CLOGListView other({&otherDoc, &otherGraph, &otherChanges}, nullptr);
    for (CLOGListView* view : {&first, &second, &other})
        view->show();
    const int rows = first.List()->model()->rowCount();
    graph.m_segment = 2;
    otherGraph.m_segment = 2;
    emit changes.changed();
    EXPECT_EQ(first.List()->model()->rowCount(), 3);
    EXPECT_EQ(second.List()->model()->rowCount(), 3);
    EXPECT_EQ(other.List()->model()->rowCount(), rows);
}

// A segment longer than the rows the list's model shows at a time.
class LongSegmentList : public ::testing::Test {
protected:
    static constexpr int kRows = 100000;

    void SetUp() override {
        doc = testing::MakeDoc(QStringLiteral("W4_00003"), 4,
                               {{5, 10}, {kRows, 1, {2015, 7, 2, 22, 22, 0}}});
        graph.m_segment = 1;
        view = std::make_unique<CLOGListView>(ViewDocument{&doc, &graph}, nullptr);
        view->resize(900, 500);
        view->show();
        QApplication::processEvents(); // laid out as the user sees it
        list = view->List();
        bar = view->RowScrollBar();
        ASSERT_NE(list, nullptr);
        ASSERT_NE(bar, nullptr);
    }

    // The sample number of a window row, as the list shows it.
    int Number(int row) const { return Cell(*list, row, 0).toInt(); }
    int TopNumber() const { return Number(list->rowAt(0)); }
    int CurrentNumber() const { return Number(list->currentIndex().row()); }
    bool Shown(int row) const {
        return list->viewport()->rect().contains(list->visualRect(list->model()->index(row, 0)));
    }
    QList<int> SelectedNumbers() const {
        QList<int> numbers;
        for (const QModelIndex& i : list->selectionModel()->selectedRows())
            numbers.append(Number(i.row()));
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(list, static_cast<Qt::Key>(key), modifiers);
    }

    CDataloggerDoc doc;
    GraphState graph;
    std::unique_ptr<CLOGListView> view;
    QTableView* list = nullptr;
    QScrollBar* bar = nullptr;
};

TEST_F(LongSegmentList, TheScrollBarReachesEveryRow) {
    // The window's moves are layout changes that Qt's model rules accept.
    QAbstractItemModelTester tester(list->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_LE(list->model()->rowCount(), 16384);
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->geometry(), list->verticalScrollBar()->geometry());
    EXPECT_EQ(bar->maximum() + bar->pageStep(), kRows);
    for (int top : {0, 50000, 12000, 99000, 3, 0}) {
        bar->setValue(top);
        EXPECT_EQ(TopNumber(), top + 1) << top;
    }
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_TRUE(Shown(list->model()->rowCount() - 1));
    EXPECT_EQ(Number(list->model()->rowCount() - 1), kRows);
    // The wheel and the list's own scrolling move the row bar with them.
    bar->setValue(40000);
    list->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar->value(), 40000 + list->verticalScrollBar()->pageStep());
    EXPECT_EQ(TopNumber(), bar->value() + 1);
}

TEST_F(LongSegmentList, KeysMoveOverTheWholeSegment) {
    // Gaining the focus leaves the view where it is, as Qt's table does (the current row,
    // the first one, lies out of sight); the keys go on from the current row.
    bar->setValue(60000);
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(list, &focus);
    EXPECT_EQ(TopNumber(), 60001);
    Key(Qt::Key_Down);
    EXPECT_EQ(CurrentNumber(), 2);
    EXPECT_TRUE(Shown(list->currentIndex().row()));
    EXPECT_EQ(SelectedNumbers(), QList<int>{2});
    // Ctrl moves the current row only: row 2 stays selected, out of sight and back.
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(CurrentNumber(), kRows);
    EXPECT_TRUE(SelectedNumbers().isEmpty());
    EXPECT_EQ(bar->value(), bar->maximum());
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(CurrentNumber(), 1);
    EXPECT_EQ(SelectedNumbers(), QList<int>{2});
    EXPECT_EQ(bar->value(), 0);
    // Shift+Ctrl+End selects from the current row to the last, the rows between included.
    Key(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(CurrentNumber(), kRows);
    EXPECT_EQ(list->selectionModel()->selectedRows().size(), list->model()->rowCount());
    for (int top : {50000, 0}) {
        bar->setValue(top);
        EXPECT_TRUE(list->selectionModel()->isRowSelected(list->rowAt(0))) << top;
    }
    EXPECT_EQ(SelectedNumbers().front(), 1);
    // Again at the last row (no move): the next click still selects.
    Key(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    Key(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    const int middle = list->rowAt(list->viewport()->height() / 2);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(middle, 1)).center());
    EXPECT_EQ(SelectedNumbers(), QList<int>{Number(middle)});
    Key(Qt::Key_Home, Qt::ControlModifier);

    // Page by page past the first window: the current row follows on and stays in sight.
    int previous = CurrentNumber();
    while (bar->value() < 20000) {
        Key(Qt::Key_PageDown);
        ASSERT_GT(CurrentNumber(), previous);
        ASSERT_TRUE(Shown(list->currentIndex().row()));
        previous = CurrentNumber();
    }
    EXPECT_EQ(SelectedNumbers(), QList<int>{previous});

    // Scrolled far from the current row, the keys go on from it.
    bar->setValue(70000);
    Key(Qt::Key_Down);
    EXPECT_EQ(CurrentNumber(), previous + 1);
    EXPECT_TRUE(Shown(list->currentIndex().row()));
    EXPECT_EQ(SelectedNumbers(), QList<int>{previous + 1});
}

TEST_F(LongSegmentList, SelectionStaysWithItsRowsWhileScrolling) {
    bar->setValue(30000);
    const QRect first = list->visualRect(list->model()->index(list->rowAt(0) + 2, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(CurrentNumber(), 30003);
    const QRect last = list->visualRect(list->model()->index(list->rowAt(0) + 6, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ShiftModifier, last.center());
    const QList<int> picked{30003, 30004, 30005, 30006, 30007};
    EXPECT_EQ(SelectedNumbers(), picked);

    // Away (the rows leave the model's window) and back: the same rows, the same current.
    bar->setValue(90000);
    EXPECT_TRUE(SelectedNumbers().isEmpty());
    bar->setValue(30000);
    EXPECT_EQ(SelectedNumbers(), picked);
    EXPECT_EQ(CurrentNumber(), 30007);

    // Ctrl+A selects every row, also those not in the window; a click selects one again.
    Key(Qt::Key_A, Qt::ControlModifier);
    for (int top : {0, bar->maximum()}) {
        bar->setValue(top);
        EXPECT_TRUE(list->selectionModel()->isRowSelected(list->rowAt(0))) << top;
    }
    const int middle = list->rowAt(list->viewport()->height() / 2);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(middle, 1)).center());
    EXPECT_EQ(SelectedNumbers(), QList<int>{Number(middle)});
    bar->setValue(0);
    EXPECT_TRUE(SelectedNumbers().isEmpty());
}

TEST_F(LongSegmentList, CopyPutsTheSelectedRowsWithTheHeaderOnTheClipboard) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const auto copied = [clipboard] { return clipboard->text().split(u'\n'); };
    const auto rowCentre = [this](int below) {
        return list->visualRect(list->model()->index(list->rowAt(0) + below, 1)).center();
    };
    // Rows 30003 to 30005 and, with Ctrl, 30009; copied once scrolled out of the window.
    bar->setValue(30000);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ShiftModifier, rowCentre(4));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(8));
    bar->setValue(90000);
    clipboard->clear();
    Key(Qt::Key_C, Qt::ControlModifier);
    QStringList lines = copied();
    ASSERT_EQ(lines.size(), 6) << clipboard->text().toStdString();
    EXPECT_EQ(lines[0],
              QStringLiteral("No.\tTime\tT1(\u00B0C)\tT2(\u00B0C)\tT3(\u00B0C)\tT4(\u00B0C)"));
    // The cells as the list shows them, the time without its leading blank.
    for (int i = 0; i < 4; ++i) {
        const int number = i < 3 ? 30003 + i : 30009;
        QStringList expected;
        for (int c = 0; c < 6; ++c)
            expected << ListCells(doc, 1).Text(static_cast<std::uint32_t>(number - 1), c).trimmed();
        EXPECT_EQ(lines[i + 1], expected.join(u'\t')) << number;
    }
    EXPECT_EQ(lines[5], QString());

    // Ctrl+A, then the list's Copy command: every row of the segment, in order.
    Key(Qt::Key_A, Qt::ControlModifier);
    QAction* copy = list->findChild<QAction*>(QStringLiteral("copyRows"));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(list->actions().contains(copy)); // on the list's context menu
    copy->trigger();
    lines = copied();
    ASSERT_EQ(lines.size(), kRows + 2);
    for (int row : {1, 2, 16385, kRows})
        EXPECT_TRUE(lines[row].startsWith(QString::number(row) + u'\t')) << row;

    // Nothing selected: the clipboard keeps what it had.
    graph.m_segment = 0;
    view->OnUpdate();
    clipboard->setText(QStringLiteral("before"));
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("before"));
}

TEST_F(LongSegmentList, ShiftClickExtendsFromACurrentRowScrolledOutOfTheWindow) {
    bar->setValue(30000);
    const auto rowCentre = [this](int below) {
        return list->visualRect(list->model()->index(list->rowAt(0) + below, 1)).center();
    };
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(2));
    ASSERT_EQ(CurrentNumber(), 30003);
    bar->setValue(90000); // the current row has left the model's window
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ShiftModifier, rowCentre(2));
    EXPECT_EQ(CurrentNumber(), 90003);
    const auto windowFirst = [this] { return Number(0); };
    const auto windowLast = [this] { return Number(list->model()->rowCount() - 1); };
    // Every row from the anchor to the click, wherever the window is.
    const auto span = [this] {
        const QList<int> selected = SelectedNumbers();
        return selected.isEmpty() ? std::pair(0, 0) : std::pair(selected.front(), selected.back());
    };
    EXPECT_EQ(span(), std::pair(windowFirst(), 90003));
    bar->setValue(60000);
    EXPECT_EQ(span(), std::pair(windowFirst(), windowLast()));
    bar->setValue(29990);
    EXPECT_EQ(span(), std::pair(30003, windowLast()));
}

TEST(ListView, PrintsSeventyFiveRowsAPage) {
    QTemporaryDir dir;
    CDataloggerDoc doc = ThreeSegmentW4();
    struct Case {
        int segment;
        std::uint32_t count;
        int pages;
    };
    for (const Case& c : {Case{1, 150, 2}, Case{1, 151, 3}, Case{0, 5, 1}}) {
        doc = ThreeSegmentW4();
        doc.m_segments[1].sampleCount = c.count;
        GraphState graph;
        graph.m_segment = static_cast<std::uint32_t>(c.segment);
        CLOGListView view({&doc, &graph}, nullptr);
        QPrinter printer(QPrinter::HighResolution);
        const QString path = dir.filePath(QStringLiteral("list%1.pdf").arg(c.count));
        PdfPrinter(printer, path);
        view.PrintTo(printer);
        EXPECT_EQ(PdfPages(path), c.pages) << c.count;
    }
    // A chosen page range prints only those pages.
    doc = ThreeSegmentW4();
    GraphState graph;
    graph.m_segment = 1;
    CLOGListView view({&doc, &graph}, nullptr);
    QPrinter printer(QPrinter::HighResolution);
    const QString path = dir.filePath(QStringLiteral("range.pdf"));
    PdfPrinter(printer, path);
    printer.setFromTo(2, 3);
    view.PrintTo(printer);
    EXPECT_EQ(PdfPages(path), 2);
}

TEST(TextContrast, MeasuresAsTheAccessibilityGuidelines) {
    const struct {
        QColor a, b;
        double ratio;
    } cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::white, 1.0},
        {QColor(0x76, 0x76, 0x76), Qt::white, 4.54}, // the palest grey that passes
        {QColor(0x77, 0x77, 0x77), Qt::white, 4.48}, // one step paler fails
        {QColor(0xAA, 0xAA, 0xAA), Qt::white, 2.32},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01) << c.a.name().toStdString();
        EXPECT_DOUBLE_EQ(ContrastRatio(c.a, c.b), ContrastRatio(c.b, c.a));
    }
}

// The list's text as drawn: its darkest ink on the list's background, and its colours.
TEST(ListView, TextReadsAtFullContrastAndAsATable) {
    CDataloggerDoc doc = ThreeSegmentW4();
    CLOGListView view({&doc}, nullptr);
    view.resize(900, 500);
    view.show();
    QTableView* list = view.List();
    ASSERT_NE(list, nullptr);
    const QPalette p = list->palette();
    EXPECT_GE(ContrastRatio(p.color(QPalette::Text), p.color(QPalette::Base)), kReadableContrast);
    EXPECT_GE(list->font().weight(), QFont::Normal);

    QImage ink(200, 40, QImage::Format_RGB32);
    ink.fill(p.color(QPalette::Base));
    {
        QPainter painter(&ink);
        painter.setFont(list->font());
        painter.setPen(p.color(QPalette::Text));
        painter.drawText(ink.rect(), Qt::AlignCenter, QStringLiteral("23.5 01:02:03"));
    }
    // The darker half of the inked pixels: a thin face's strokes stay below the guidelines'
    // enhanced 7:1 there, a regular one's reach about 10:1.
    std::vector<double> inked;
    for (int y = 0; y < ink.height(); ++y)
        for (int x = 0; x < ink.width(); ++x)
            if (ink.pixel(x, y) != p.color(QPalette::Base).rgb())
                inked.push_back(RelativeLuminance(QColor(ink.pixel(x, y))));
    ASSERT_FALSE(inked.empty());
    std::sort(inked.begin(), inked.end());
    const std::size_t half = std::max<std::size_t>(1, inked.size() / 2);
    double sum = 0;
    for (std::size_t i = 0; i < half; ++i)
        sum += inked[i];
    const double stroke = (RelativeLuminance(p.color(QPalette::Base)) + 0.05) / (sum / half + 0.05);
    EXPECT_GE(stroke, 7.0);

    // A screen reader meets a named table with its column headers.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    EXPECT_EQ(table->text(QAccessible::Name), QStringLiteral("Data List"));
    QAccessibleTableInterface* cells = table->tableInterface();
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->columnCount(), 6);
    QAccessibleInterface* first = cells->cellAt(0, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(QAccessible::Name), QStringLiteral("1"));
    EXPECT_EQ(cells->columnDescription(0).trimmed(), QStringLiteral("No."));
}

TEST(SummaryView, ItsFiguresAreReadAsText) {
    CDataloggerDoc doc = ThreeSegmentW4();
    CSummaryView view({&doc}, nullptr);
    view.resize(800, 600);
    view.show();
    QAccessibleInterface* page = QAccessible::queryAccessibleInterface(view.Page());
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->text(QAccessible::Name).isEmpty());
    const QString figures = page->text(QAccessible::Description);
    EXPECT_GE(figures.count(u'\n'), 3) << figures.toStdString();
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
