// The graph view's mouse tools, bars, wheel, keys and button bar, driven by synthesized
// events.
#include "cursortextdlg.h"
#include "dataloggerview.h"
#include "graphctrldlg.h"
#include "ids.h"
#include "zoomdoc.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPushButton>
#include <QRubberBand>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace qdl {
namespace {

using testing::ZoomDoc;

// Two views of one dataset, 600 x 380 each: plot area (110, 70)-(510, 270).
struct ToolsRig {
    // One segment of the given size with values g % 50 plus 20 per channel. Both axes are fixed at
    // 0..100, so each plot row is half a unit. Both views share the dataset, the state and the
    // change notifier.
    explicit ToolsRig(std::uint32_t samples = 100, int channels = 1) {
        doc = ZoomDoc(channels, {samples},
                      [](std::size_t g, int c) { return float(g % 50) + 20.0f * c; });
        doc.m_backgroundColour = Rgb(200, 200, 200);
        state.ResetForSegment(doc);
        state.m_axisMin = {0, 0};
        state.m_axisMax = {100, 100};
        for (auto& v : views) {
            v = std::make_unique<CDataloggerView>(ViewDocument{&doc, &state, &changes}, nullptr);
            v->resize(600, 380);
            // grab renders the view off screen, just as the later grabs bring bars and pictures up
            // to date after a change.
            v->grab();
        }
    }
    CDataloggerView& view() { return *views[0]; }
    // Press and Drag hold the left button and Release holds none, matching the button state a real
    // mouse reports.
    void Press(QPoint p, int v = 0) { Send(QEvent::MouseButtonPress, p, Qt::LeftButton, v); }
    void Release(QPoint p, int v = 0) { Send(QEvent::MouseButtonRelease, p, Qt::NoButton, v); }
    void Drag(QPoint p, int v = 0) { Send(QEvent::MouseMove, p, Qt::LeftButton, v); }
    void Hover(QPoint p, int v = 0) { Send(QEvent::MouseMove, p, Qt::NoButton, v); }
    void Send(QEvent::Type type, QPoint p, Qt::MouseButtons buttons, int v) {
        // button is the button that changed, so it is none on a move. buttons is what is held
        // during the event.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        // The global position comes from the view's own mapping, so code that reads screen
        // coordinates sees the same point.
        QMouseEvent e(type, QPointF(p), QPointF(views[v]->mapToGlobal(p)), button, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(views[v].get(), &e);
    }
    // A whole press, drag and release, then a grab of each view, so both show the result before
    // the next check.
    void Zoom(QPoint from, QPoint to) {
        Press(from);
        Drag(to);
        Release(to);
        for (auto& v : views)
            v->grab();
    }
    CDataloggerDoc doc;
    GraphState state;
    DocumentChanges changes; // the document both views hear from
    std::array<std::unique_ptr<CDataloggerView>, 2> views;
};

// Rows 120 and 170 lie 50 and 100 pixels below the plot's top row 70. With 200 rows for 0..100,
// they are the values 75 and 50: the zoom's vertical ends.
TEST(GraphViewTools, DraggingARectangleZoomsEveryViewOfTheDocument) {
    ToolsRig rig;
    rig.Press({150, 120});
    rig.Drag({350, 170});
    ASSERT_NE(rig.view().RubberBand(), nullptr);
    EXPECT_TRUE(rig.view().RubberBand()->isVisible() ||
                rig.view().RubberBand()->isVisibleTo(&rig.view()));
    // The band spans the press point and the current drag point as its corners.
    EXPECT_EQ(rig.view().RubberBand()->geometry(), QRect(QPoint(150, 120), QPoint(350, 170)));
    rig.Release({350, 170});
    EXPECT_FALSE(rig.view().RubberBand()->isVisibleTo(&rig.view()));
    EXPECT_EQ(rig.state.m_fullRange, 0);
    // Every view hears the zoom through the shared notifier. The grab refreshes each one's bars.
    for (auto& v : rig.views) {
        v->grab();
        EXPECT_TRUE(v->HScroll()->isEnabled());
        EXPECT_EQ(v->HScroll()->maximum(), 100);
        EXPECT_TRUE(v->VScrollLeft()->isEnabled());
    }
    // Tick 0 is the bottom end and tick 10 the top end of the zoomed range, 50 and 75 as worked
    // out above.
    EXPECT_NEAR(rig.state.m_tickValue[0][0], 50, 0.001);
    EXPECT_NEAR(rig.state.m_tickValue[0][10], 75, 0.001);

    // Undo Zoom: full range again, bars disabled.
    QTest::mouseClick(rig.view().ButtonBar()->UndoZoomButton(), Qt::LeftButton);
    EXPECT_EQ(rig.state.m_fullRange, 1);
    for (auto& v : rig.views) {
        v->grab();
        EXPECT_FALSE(v->HScroll()->isEnabled());
    }
}

TEST(GraphViewTools, SmallOrStrayRectanglesDoNotZoom) {
    ToolsRig rig;
    // A 9-pixel height and a 2-pixel width are each below what a zoom needs.
    rig.Zoom({150, 120}, {350, 129}); // 9 pixels high
    EXPECT_EQ(rig.state.m_fullRange, 1);
    rig.Zoom({150, 120}, {152, 200}); // 2 pixels wide
    EXPECT_EQ(rig.state.m_fullRange, 1);

    // Escape cancels a drag: the release zooms nothing.
    rig.view().setFocus();
    rig.Press({150, 120});
    rig.Drag({350, 170});
    QTest::keyClick(&rig.view(), Qt::Key_Escape);
    EXPECT_FALSE(rig.view().Dragging());
    rig.Release({350, 170});
    EXPECT_EQ(rig.state.m_fullRange, 1);
}

TEST(GraphViewTools, TheTimerCancelsADragFarOutsideThePlot) {
    ToolsRig rig;
    rig.Press({150, 120});
    // 60 pixels below the plot's bottom edge at row 270.
    QCursor::setPos(rig.view().mapToGlobal(QPoint(300, 270 + 60)));
    // Offscreen platforms may ignore setPos, in which case the timer has nothing to react to.
    if (rig.view().mapFromGlobal(QCursor::pos()) != QPoint(300, 330))
        GTEST_SKIP() << "the platform does not move the cursor";
    // Polls for up to two seconds for the timer to end the drag.
    QTRY_VERIFY_WITH_TIMEOUT(!rig.view().Dragging(), 2000);
    // A release after the drag ended zooms nothing.
    rig.Release({350, 170});
    EXPECT_EQ(rig.state.m_fullRange, 1);
}

TEST(GraphViewTools, ReadoutShowsTheNearestSampleInEveryView) {
    ToolsRig rig;
    QTest::mouseClick(rig.view().ButtonBar()->ReadoutToolButton(), Qt::LeftButton);
    // Cursor mode 1 is the read-out tool.
    ASSERT_EQ(rig.state.m_cursorMode, 1);
    // Sample 10 (global 9) lies at 110 + 9 x 400 / 99.
    const int x = 110 + 9 * 400 / 99 + 1;
    rig.Press({x, 200});
    for (auto& v : rig.views) {
        ASSERT_NE(v->ReadoutWindow(), nullptr);
        EXPECT_EQ(v->ReadoutWindow()->geometry(), QRect(32, 42, 200, 90));
        EXPECT_EQ(v->m_readoutShown, 1);
        // Both views show the same sample, which is 9 minutes after 10:00:00.
        EXPECT_EQ(v->ReadoutWindow()->Text(ids::graph::kReadoutNumber), " 10");
        EXPECT_EQ(v->ReadoutWindow()->Text(ids::graph::kReadoutTime), " 16-05-04 10:09:00");
    }
    // The crosshair lies over the cached picture: the grey background turns black.
    const QImage shot = rig.view().grab().toImage();
    // 146, where the crosshair column is drawn. The pixel two columns to its right still shows the
    // grey background.
    const int crossX = 110 + static_cast<int>(9 * 400.0 / 99);
    EXPECT_EQ(QColor(shot.pixel(crossX, 260)), QColor(Qt::black));
    EXPECT_EQ(QColor(shot.pixel(crossX + 2, 260)), QColor(200, 200, 200));

    // Moves of the drag follow the data.
    rig.Drag({110 + 20 * 400 / 99 + 1, 200});
    EXPECT_EQ(rig.views[1]->ReadoutWindow()->Text(ids::graph::kReadoutNumber), " 21");

    // Release: the crosshair goes, the window stays until the next move.
    rig.Release({110 + 20 * 400 / 99 + 1, 200});
    EXPECT_EQ(rig.view().m_readoutShown, 0);
    const QImage after = rig.view().grab().toImage();
    // The crosshair column of sample 21 is back to the grey background.
    EXPECT_EQ(QColor(after.pixel(110 + static_cast<int>(20 * 400.0 / 99), 260)),
              QColor(200, 200, 200));
    EXPECT_NE(rig.view().ReadoutWindow(), nullptr);
    // A hover with no button held removes the read-out window from every view.
    rig.Hover({300, 300});
    for (auto& v : rig.views) {
        EXPECT_EQ(v->ReadoutWindow(), nullptr);
        EXPECT_EQ(v->m_readoutShown, 0);
    }
}

TEST(GraphViewTools, ToolButtonsSwapThePicturesOnEveryBar) {
    ToolsRig rig;
    auto picture = [](QToolButton* b) { return b->icon().pixmap(58, 30).toImage(); };
    // Picture's first argument picks the magnifier over the arrow, and its second picks the chosen
    // look. The two ASSERTs make sure each pair differs.
    const QImage arrowChosen = CGraphCtrlDlg::Picture(false, true).toImage();
    const QImage arrowPlain = CGraphCtrlDlg::Picture(false, false).toImage();
    const QImage glassChosen = CGraphCtrlDlg::Picture(true, true).toImage();
    const QImage glassPlain = CGraphCtrlDlg::Picture(true, false).toImage();
    ASSERT_NE(arrowChosen, arrowPlain);
    ASSERT_NE(glassChosen, glassPlain);
    for (auto& v : rig.views) {
        EXPECT_EQ(picture(v->ButtonBar()->ZoomToolButton()), glassChosen);
        EXPECT_EQ(picture(v->ButtonBar()->ReadoutToolButton()), arrowPlain);
    }
    // A click on the second view's bar updates the pictures on both bars.
    QTest::mouseClick(rig.views[1]->ButtonBar()->ReadoutToolButton(), Qt::LeftButton);
    for (auto& v : rig.views) {
        EXPECT_EQ(picture(v->ButtonBar()->ZoomToolButton()), glassPlain);
        EXPECT_EQ(picture(v->ButtonBar()->ReadoutToolButton()), arrowChosen);
    }
    QTest::mouseClick(rig.views[0]->ButtonBar()->ZoomToolButton(), Qt::LeftButton);
    EXPECT_EQ(rig.state.m_cursorMode, 0);
    EXPECT_EQ(picture(rig.views[1]->ButtonBar()->ZoomToolButton()), glassChosen);
}

TEST(GraphViewTools, BarsWheelAndKeysPanTheZoomedGraph) {
    ToolsRig rig;
    // An angle delta of 240, twice one wheel notch, upward.
    QWheelEvent fullRange(QPointF(300, 200), QPointF(300, 200), QPoint(), QPoint(0, 240),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&rig.view(), &fullRange);
    EXPECT_EQ(rig.state.m_scrollShift, 0) << "the wheel does nothing in full range";

    // x 210 is a quarter of the way across the 400-pixel plot, so the zoomed window starts at
    // sample 25.
    rig.Zoom({210, 120}, {310, 170});
    ASSERT_EQ(rig.state.m_fullRange, 0);
    ASSERT_EQ(rig.view().HScroll()->value(), 25);

    QWheelEvent away(QPointF(300, 200), QPointF(300, 200), QPoint(), QPoint(0, 240), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&rig.view(), &away);
    EXPECT_EQ(rig.state.m_scrollShift, 1) << "one sample for a delta of 240";
    EXPECT_EQ(rig.view().HScroll()->value(), 24);

    // A page step of 25, the width of the zoomed window in samples: 24 + 25 is 49.
    rig.view().HScroll()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(rig.view().HScroll()->value(), 49);
    // The other view reads the shared state when it repaints.
    rig.views[1]->grab();
    EXPECT_EQ(rig.views[1]->HScroll()->value(), 49) << "the other view follows";

    QTest::keyClick(&rig.view(), Qt::Key_Right);
    EXPECT_EQ(rig.view().HScroll()->value(), 50);
    // Up shifts the left vertical axis by one step. A single-step add on its bar moves the other
    // way and undoes it.
    QTest::keyClick(&rig.view(), Qt::Key_Up);
    EXPECT_EQ(rig.state.m_vScrollShift[0], 1);
    EXPECT_EQ(rig.view().VScrollLeft()->value(), 5);
    rig.view().VScrollLeft()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(rig.state.m_vScrollShift[0], 0);

    // The shortcut of Undo Zoom, in a shown and active window.
    rig.view().show();
    rig.view().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&rig.view()));
    rig.view().setFocus();
    QTest::keyClick(&rig.view(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(rig.state.m_fullRange, 1);
}

} // namespace
} // namespace qdl
