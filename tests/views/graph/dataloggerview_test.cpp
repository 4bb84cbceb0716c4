// The graph tab as a widget: its bars, its first paint, its picture and its print-out.
#include "dataloggerview.h"
#include "graphctrldlg.h"
#include "graphdoc.h"
#include "ids.h"
#include "namedchild.h"
#include "viewfactory.h"

#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QPrinter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qdl {
namespace {

using testing::GraphDoc;

// Owns the dataset, its graph state and the change record the view is built over. The view is
// declared last, so it is destroyed first, while the three objects its ViewDocument points at
// still exist.
struct ViewRig {
    // The default axes, all zero, put every channel on the left axis. The dataset is one segment
    // of 40 samples whose value is g % 9 + c. The state is reset for that segment before the view
    // is made, so the view's first paint already has a window over it.
    explicit ViewRig(int channels, std::array<std::uint8_t, 5> axes = {}) {
        doc = GraphDoc(channels, {40}, [](std::size_t g, int c) { return float(g % 9 + c); });
        doc.m_axisOf = axes;
        state.ResetForSegment(doc);
        view = std::make_unique<CDataloggerView>(ViewDocument{&doc, &state, &changes}, nullptr);
        view->resize(1000, 700);
    }
    // Looks a child up by the object name the ids give it. A missing child comes back as null,
    // which the one-axis check below relies on.
    template <class T> T* Child(int id) const {
        return testing::NamedChild<T>(*view, ids::graph::ObjectName(id));
    }
    CDataloggerDoc doc;
    GraphState state;
    DocumentChanges changes;
    std::unique_ptr<CDataloggerView> view;
};

// A view document without a change record is enough for the factory to build the graph tab.
TEST(DataloggerView, TheFactoryMakesTheGraphTab) {
    CDataloggerDoc doc;
    GraphState state;
    const auto view = CreateDataView(DataTab::Graph, {&doc, &state}, nullptr);
    EXPECT_NE(dynamic_cast<CDataloggerView*>(view.get()), nullptr);
}

// Two grabs paint twice, but firstPainted must be raised only once. The bars frame the 1000 x 700
// client's plot of 110..890 by 70..570: the horizontal bar spans the plot's width 50 pixels below
// it, and the left bar spans the plot's height.
TEST(DataloggerView, FirstPaintIsAnnouncedOnceAndPlacesTheBars) {
    ViewRig rig(1);
    QSignalSpy first(rig.view.get(), &CDataView::firstPainted);
    rig.view->grab();
    rig.view->grab();
    EXPECT_EQ(first.count(), 1);

    auto* bar = rig.Child<CGraphCtrlDlg>(ids::graph::kDlgButtonBar);
    auto* h = rig.Child<QScrollBar>(ids::graph::kHScroll);
    auto* left = rig.Child<QScrollBar>(ids::graph::kVScrollLeft);
    ASSERT_TRUE(bar && h && left);
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 1000, 41));
    EXPECT_EQ(h->geometry(), QRect(110, 620, 780, 20));
    EXPECT_EQ(left->geometry(), QRect(10, 70, 20, 500));
    EXPECT_FALSE(h->isEnabled()) << "full range: nothing to scroll";
    EXPECT_FALSE(left->isEnabled());
    EXPECT_EQ(rig.Child<QScrollBar>(ids::graph::kVScrollRight), nullptr) << "one axis";
    for (int id : {ids::graph::kBtnScaleFormat, ids::graph::kBtnGraphFormat,
                   ids::graph::kBtnUndoZoom, ids::graph::kBtnZoomTool, ids::graph::kBtnReadoutTool})
        EXPECT_NE(testing::NamedChild<QWidget>(*bar, ids::graph::ObjectName(id)), nullptr) << id;
    // The first paint also sets the tools up once and leaves the cursor mode at 0.
    EXPECT_EQ(rig.state.m_toolsInitialised, 1);
    EXPECT_EQ(rig.state.m_cursorMode, 0);
}

// Channels 1 and 2 on axis 1 make a second axis. Its bar sits 30 pixels in from the client's right
// edge, at x 970.
TEST(DataloggerView, TwoAxesGetTheRightBarWhichFollowsTheZoom) {
    ViewRig rig(3, {0, 1, 1});
    rig.view->grab();
    auto* right = rig.Child<QScrollBar>(ids::graph::kVScrollRight);
    ASSERT_TRUE(right);
    EXPECT_EQ(right->geometry(), QRect(970, 70, 20, 500));
    EXPECT_FALSE(right->isEnabled());

    // Leaving the full range, with scroll info for axis 1, enables that axis's bar. The bar takes
    // its maximum, 40, from the second field and its position, 12, from the fourth.
    rig.state.m_fullRange = 0;
    rig.state.m_vScrollInfo[1] = {0, 40, 1, 12};
    rig.view->OnUpdate();
    EXPECT_TRUE(right->isEnabled());
    EXPECT_EQ(right->maximum(), 40);
    EXPECT_EQ(right->value(), 12);

    // Moving all channels back to axis 0 hides the right bar rather than leaving it shown.
    rig.doc.m_axisOf = {};
    rig.view->OnUpdate();
    EXPECT_FALSE(right->isVisibleTo(rig.view.get())) << "back to one axis";
}

TEST(DataloggerView, PaintsThePictureIntoItsImage) {
    ViewRig rig(1);
    const QImage shot = rig.view->grab().toImage();
    ASSERT_EQ(rig.view->Image().size(), QSize(1000, 700));
    // x 110 is the plot's left frame line, black both in the kept image and in the grabbed widget.
    EXPECT_EQ(QColor(rig.view->Image().pixel(110, 333)), QColor(Qt::black));
    EXPECT_EQ(QColor(shot.pixel(110, 333)), QColor(Qt::black));
    EXPECT_EQ(rig.view->m_crossFresh, 1);
    EXPECT_EQ(rig.state.m_plotRect, (Rect{110, 70, 890, 570}));

    // Resized: the picture follows the client size.
    rig.view->resize(640, 420);
    // The plot keeps a 110-pixel right margin and a 130-pixel bottom margin. 640 - 110 gives the
    // right edge 530, and 420 - 130 gives the bottom 290.
    rig.view->grab();
    EXPECT_EQ(rig.view->Image().size(), QSize(640, 420));
    EXPECT_EQ(rig.state.m_plotRect, (Rect{110, 70, 530, 290}));
}

// A focus change repaints from the kept image. A colour changed without OnUpdate stays unseen
// until OnUpdate is called.
TEST(DataloggerView, AFocusChangeShowsThePictureWithoutDrawingItAgain) {
    ViewRig rig(1);
    const QRect plot(110, 70, 780, 500);
    const QImage first = rig.view->grab().toImage().copy(plot);
    // Changed behind the view's back: a paint for anything else shows the same picture.
    rig.doc.m_backgroundColour = Rgb(0, 0, 255);
    QFocusEvent focus(QEvent::FocusIn);
    QApplication::sendEvent(rig.view.get(), &focus);
    EXPECT_EQ(rig.view->grab().toImage().copy(plot), first);
    // Told of the change, the view lays out and draws again.
    rig.view->OnUpdate();
    const QImage redrawn = rig.view->grab().toImage().copy(plot);
    EXPECT_NE(redrawn, first);
    // Counts the plot pixels that show the new blue background.
    int blue = 0;
    for (int y = 0; y < plot.height(); ++y)
        for (int x = 0; x < plot.width(); ++x)
            blue += QColor(redrawn.pixel(x, y)) == QColor(0, 0, 255);
    EXPECT_GT(blue, 780 * 500 / 2) << "the new background";
}

// RedrawGraphs recomputes the rows from the zoom ticks. Row 10 of axis 0 is 2 + 10 x (3 - 2) = 12.
TEST(DataloggerView, TheLayoutFollowsAZoomBeforeAnyPaint) {
    ViewRig rig(1);
    rig.view->grab();
    rig.state.m_fullRange = false;
    rig.state.m_zoomTick0 = {2, 2};
    rig.state.m_zoomTick1 = {3, 3};
    rig.view->RedrawGraphs();
    EXPECT_DOUBLE_EQ(rig.state.m_tickValue[0][10], 12) << "rows as the read-out reads them";
}

// A default document has no samples. Painting it and redrawing it must still work, and the picture
// fills the 300 x 200 client.
TEST(DataloggerView, ADocumentWithoutSamplesPaints) {
    CDataloggerDoc doc;
    GraphState state;
    CDataloggerView view({&doc, &state}, nullptr);
    view.resize(300, 200);
    const QImage shot = view.grab().toImage();
    EXPECT_EQ(shot.size(), QSize(300, 200));
    view.RedrawGraphs();
}

// The view is painted once before printing. The output is checked only for the PDF header and for
// a size over 2000 bytes.
TEST(DataloggerView, PrintsToAPdfPage) {
    ViewRig rig(2);
    rig.view->grab();
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("graph.pdf"));
    rig.view->PrintTo(printer);
    QFile pdf(dir.filePath("graph.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
    EXPECT_GT(pdf.size(), 2000);
}

} // namespace
} // namespace qdl
