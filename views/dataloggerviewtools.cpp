// The graph view's mouse tools, scroll bars, wheel and keys: they adapt the zoom and
// read-out arithmetic of graphzoom.h and graphreadout.h to the widget.
#include "cursortextdlg.h"
#include "dataloggerdoc.h"
#include "dataloggerview.h"
#include "graphctrldlg.h"
#include "graphformatdlg.h"
#include "graphgeometry.h"
#include "graphreadout.h"
#include "graphstate.h"
#include "graphzoom.h"
#include "ids.h"
#include "qcolour.h"
#include "scaleformatdlg.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QRubberBand>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>

namespace qdl {

namespace {

// Turns a scroll bar action into the graph's own scroll step. For any other action known is set
// false, and the Released value returned is only a filler that the callers skip.
graph::ScrollAction ActionOf(int action, bool& known) {
    known = true;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        return graph::ScrollAction::LineBack;
    case QAbstractSlider::SliderSingleStepAdd:
        return graph::ScrollAction::LineForward;
    case QAbstractSlider::SliderPageStepSub:
        return graph::ScrollAction::PageBack;
    case QAbstractSlider::SliderPageStepAdd:
        return graph::ScrollAction::PageForward;
    case QAbstractSlider::SliderMove:
    case QAbstractSlider::SliderToMinimum:
    case QAbstractSlider::SliderToMaximum:
        return graph::ScrollAction::Thumb;
    default:
        known = false;
        return graph::ScrollAction::Released;
    }
}

} // namespace

int CDataloggerView::SegmentSamples() const {
    if (!m_doc.data)
        return 0;
    return graph::SegmentSamples(*m_doc.data, *m_doc.graph);
}

void CDataloggerView::mousePressEvent(QMouseEvent* event) {
    CDataView::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !m_doc.data)
        return;
    const Rect area = graph::PlotArea(width(), height());
    // Nothing to point at before the first paint or without samples.
    if (area.IsEmpty() || m_doc.graph->m_plotRect.IsEmpty() || SegmentSamples() == 0)
        return;
    // The press is clamped into the plot area and starts the drag with start and end on the same
    // point. The channel lock is cleared so the first move chooses the read-out channel afresh.
    const graph::Point p = graph::ClampToArea(
        {event->position().toPoint().x(), event->position().toPoint().y()}, area);
    m_dragStartX = m_dragEndX = p.x;
    m_dragStartY = m_dragEndY = p.y;
    m_dragging = 1;
    m_channelLocked = 0;
    const bool readout = m_doc.graph->m_cursorMode;
    // The period depends on the tool; each tick checks whether the pointer has gone too far from
    // the plot.
    m_dragTimer.start(readout ? ids::graph::kDragPeriodReadoutMs : ids::graph::kDragPeriodZoomMs,
                      this);
    // A read-out needs at least two samples in the segment, on the press as on the moves.
    if (readout && SegmentSamples() >= 2)
        Readout(p.x, p.y, true);
}

void CDataloggerView::mouseMoveEvent(QMouseEvent* event) {
    CDataView::mouseMoveEvent(event);
    if (!m_doc.data)
        return;
    // With mouse tracking on, a plain move with no drag closes the read-out window of every graph
    // view of the document.
    if (!m_dragging) {
        CloseReadouts();
        return;
    }
    const Rect area = graph::PlotArea(width(), height());
    const graph::Point p = graph::ClampToArea(
        {event->position().toPoint().x(), event->position().toPoint().y()}, area);
    // The read-out tool follows the pointer and never shows the rubber band.
    if (m_doc.graph->m_cursorMode) {
        if (SegmentSamples() >= 2)
            Readout(p.x, p.y, false);
        return;
    }
    CloseReadouts();
    // The band is built on first need and appears only once the pointer leaves the start point.
    // normalized() gives a positive size: start (100, 80) and pointer (60, 120) give the box from
    // (60, 80) to (100, 120).
    if (p.x != m_dragStartX || p.y != m_dragStartY) {
        if (!m_rubberBand)
            m_rubberBand = new QRubberBand(QRubberBand::Rectangle, this);
        m_rubberBand->setGeometry(
            QRect(QPoint(m_dragStartX, m_dragStartY), QPoint(p.x, p.y)).normalized());
        m_rubberBand->show();
    }
    m_dragEndX = p.x;
    m_dragEndY = p.y;
}

void CDataloggerView::mouseReleaseEvent(QMouseEvent* event) {
    CDataView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !m_doc.data)
        return;
    GraphState& g = *m_doc.graph;
    // The drag ends here; the timer has nothing left to watch.
    m_dragTimer.stop();
    // Ending a read-out drag hides the crosshair but leaves the window up; the next move without a
    // drag closes it.
    if (g.m_cursorMode && m_dragging) {
        m_dragging = 0;
        m_readoutShown = false;
        RedrawGraphs();
        return;
    }
    const Rect area = graph::PlotArea(width(), height());
    if (!area.IsEmpty() && !g.m_cursorMode && m_dragging) {
        const graph::Point p = graph::ClampToArea(
            {event->position().toPoint().x(), event->position().toPoint().y()}, area);
        if (m_rubberBand)
            m_rubberBand->hide();
        const graph::Point start{m_dragStartX, m_dragStartY};
        // ZoomAccepted decides whether the rectangle from start to release becomes the new zoom.
        // The corners are then sorted, the drag start is left on the top-left, and the bars are
        // placed again for the new ranges.
        if (graph::ZoomAccepted(g, m_doc.data->AxisCount(), area, SegmentSamples(), start, p)) {
            const graph::Point topLeft{std::min(start.x, p.x), std::min(start.y, p.y)};
            const graph::Point bottomRight{std::max(start.x, p.x), std::max(start.y, p.y)};
            m_dragStartX = topLeft.x;
            m_dragStartY = topLeft.y;
            graph::ZoomTo(g, m_doc.data->AxisCount(), area, topLeft, bottomRight);
            PlaceBars(area);
            RedrawGraphs();
        }
    }
    m_dragging = 0;
}

void CDataloggerView::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_dragTimer.timerId()) {
        CDataView::timerEvent(event);
        return;
    }
    // At each tick the cursor position is read and mapped into widget coordinates, rather than
    // waiting for a move event.
    const QPoint mouse = mapFromGlobal(QCursor::pos());
    if (m_dragging &&
        graph::BeyondDragLimit({mouse.x(), mouse.y()}, graph::PlotArea(width(), height())))
        CancelDrag();
}

// Called from the drag-limit timer and from Escape. It redraws every graph view so no trace of the
// drag stays, and it leaves the read-out flags alone.
void CDataloggerView::CancelDrag() {
    m_dragging = 0;
    m_dragTimer.stop();
    if (m_rubberBand)
        m_rubberBand->hide();
    RedrawGraphs();
}

void CDataloggerView::wheelEvent(QWheelEvent* event) {
    if (!m_doc.data) {
        CDataView::wheelEvent(event);
        return;
    }
    GraphState& g = *m_doc.graph;
    // The horizontal thumb is synced only when Wheel returns true, and nothing is redrawn at full
    // range. The event is still always accepted, so it goes no further.
    if (graph::Wheel(g, SegmentSamples(), event->angleDelta().y()) && m_hScroll)
        m_hScroll->setValue(g.m_hScrollInfo.pos);
    if (!g.m_fullRange)
        RedrawGraphs();
    event->accept();
}

void CDataloggerView::keyPressEvent(QKeyEvent* event) {
    if (!m_doc.data) {
        CDataView::keyPressEvent(event);
        return;
    }
    // Escape cancels only a running drag; otherwise it falls through the switch to the base class.
    if (event->key() == Qt::Key_Escape && m_dragging) {
        CancelDrag();
        return;
    }
    const bool zoomed = !m_doc.graph->m_fullRange;
    // Shift with up or down pans the right axis.
    const bool rightAxis =
        (event->modifiers() & Qt::ShiftModifier) && m_vScrollRight && m_doc.data->AxisCount() == 2;
    // Shift picks the right axis only when its bar exists and the dataset has two axes; otherwise
    // up and down pan the left axis.
    QScrollBar* vertical = rightAxis ? m_vScrollRight : m_vScrollLeft;
    // At full range the switch sees 0, so every key goes to the base class. When zoomed, the
    // arrows run the same handlers as single steps on the bars.
    switch (zoomed ? event->key() : 0) {
    case Qt::Key_Left:
        OnHScroll(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Right:
        OnHScroll(QAbstractSlider::SliderSingleStepAdd);
        break;
    case Qt::Key_Up:
        OnVScroll(vertical, rightAxis ? 1 : 0, QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Down:
        OnVScroll(vertical, rightAxis ? 1 : 0, QAbstractSlider::SliderSingleStepAdd);
        break;
    default:
        CDataView::keyPressEvent(event);
        return;
    }
    event->accept();
}

void CDataloggerView::OnHScroll(int action) {
    bool known = false;
    const graph::ScrollAction a = ActionOf(action, known);
    if (!known || !m_doc.data || !m_hScroll)
        return;
    GraphState& g = *m_doc.graph;
    // The thumb starts from the slider position, replaced by the bar's minimum or maximum for a
    // jump to either end.
    int thumb = m_hScroll->sliderPosition();
    if (action == QAbstractSlider::SliderToMinimum)
        thumb = m_hScroll->minimum();
    if (action == QAbstractSlider::SliderToMaximum)
        thumb = m_hScroll->maximum();
    // This is an inclusive count: samples 100 to 199 make a window of 100.
    const int windowSamples = g.m_lastSample - g.m_firstSample + 1;
    // Over a long window the thumb follows the mouse rather than the bar.
    if (action == QAbstractSlider::SliderMove && m_hScroll->isSliderDown() &&
        windowSamples > graph::kThumbFromBarLimit)
        thumb = graph::ThumbFromMouse(mapFromGlobal(QCursor::pos()).x(),
                                      graph::PlotArea(width(), height()), windowSamples);
    // The state does the scrolling. The bar is then set to the position the state settled on, and
    // every graph view is redrawn.
    graph::HScroll(g, graph::PlotArea(width(), height()), SegmentSamples(), a, thumb);
    m_hScroll->setSliderPosition(g.m_hScrollInfo.pos);
    RedrawGraphs();
}

void CDataloggerView::OnVScroll(QScrollBar* bar, int axis, int action) {
    bool known = false;
    const graph::ScrollAction a = ActionOf(action, known);
    if (!known || !m_doc.data || !bar)
        return;
    GraphState& g = *m_doc.graph;
    int thumb = bar->sliderPosition();
    if (action == QAbstractSlider::SliderToMinimum)
        thumb = bar->minimum();
    if (action == QAbstractSlider::SliderToMaximum)
        thumb = bar->maximum();
    graph::VScroll(g, axis, a, thumb);
    bar->setSliderPosition(g.m_vScrollInfo[axis ? 1 : 0].pos);
    RedrawGraphs();
}

void CDataloggerView::Readout(int x, int y, bool press) {
    const CDataloggerDoc& doc = *m_doc.data;
    const GraphState& g = *m_doc.graph;
    const graph::NearestSample n = graph::NearestSampleAt(doc, g, x);
    int channel = 0;
    // A press picks the channel nearest y each time. A drag locks the channel its first move picks
    // and keeps it until the next press clears the lock.
    if (press) {
        channel = graph::NearestChannel(doc, g, n.g, y);
    } else {
        if (!m_channelLocked) {
            m_moveChannel = graph::NearestChannel(doc, g, n.g, y);
            m_channelLocked = 1;
        }
        channel = m_moveChannel;
    }
    const double a = graph::SampleY(doc, g, n.g, channel);
    const QColor text = ToQColor(doc.m_channelColour[channel]);
    const QColor back = ToQColor(doc.m_backgroundColour);
    // If the crosshair is out of reach of the plot area, the old crosshair and the windows stay as
    // they were.
    if (!graph::CrossInReach(n.xs, a, graph::PlotArea(width(), height())))
        return;
    m_crossX = graph::Pixel(n.xs);
    m_crossY = graph::Pixel(a);
    // Marks the crosshair as placed so that paintEvent draws it over the picture; only this view
    // is repainted.
    m_crossFresh = false;
    update();
    const graph::ReadoutTexts texts = graph::MakeReadoutTexts(doc, n.g, channel);
    // Each graph view of the dataset gets its own window, created on first need and parented to
    // that view, all showing the same texts and colours.
    for (CDataloggerView* view : ViewsOf(m_doc.data)) {
        if (!view->m_readoutWindow) {
            view->m_readoutShown = true;
            view->m_readoutWindow = new CCursorTextDlg(view);
            // Releasing the left button over a window ends that view's drag and hides its
            // crosshair.
            connect(view->m_readoutWindow, &CCursorTextDlg::released, view, [view] {
                view->m_readoutShown = false;
                view->m_dragging = 0;
                view->RedrawGraphs();
            });
            view->m_readoutWindow->raise();
            view->m_readoutWindow->show();
        }
        view->m_readoutWindow->SetColours(text, back);
        view->m_readoutWindow->SetTexts(texts.channel, texts.time, texts.number, texts.value);
        view->m_readoutWindow->update();
    }
}

void CDataloggerView::CloseReadouts() {
    bool closed = false;
    for (CDataloggerView* view : ViewsOf(m_doc.data)) {
        if (!view->m_readoutWindow)
            continue;
        // Deleting through the QPointer makes it null, so the next read-out builds a new window.
        delete view->m_readoutWindow;
        view->m_readoutShown = false;
        closed = true;
    }
    // Nothing of a crosshair stays behind once the windows are gone.
    if (closed)
        RedrawGraphs();
}

void CDataloggerView::ChooseTool(int cursorMode) {
    // Mode 1 is the read-out tool and any other value is the zoom tool. The mode lives in the
    // shared state, so every view's button bar is switched to match.
    m_doc.graph->m_cursorMode = cursorMode == 1;
    for (CDataloggerView* view : ViewsOf(m_doc.data))
        if (view->m_buttonBar)
            view->m_buttonBar->ShowTool(cursorMode);
}

void CDataloggerView::WireButtonBar() {
    connect(m_buttonBar->ZoomToolButton(), &QToolButton::clicked, this, [this] { ChooseTool(0); });
    connect(m_buttonBar->ReadoutToolButton(), &QToolButton::clicked, this,
            [this] { ChooseTool(1); });
    connect(m_buttonBar->UndoZoomButton(), &QPushButton::clicked, this, [this] {
        // Resets the shared zoom and redraws every graph view of the document.
        m_doc.graph->ResetZoom();
        RedrawGraphs();
    });
    connect(m_buttonBar->ScaleFormatButton(), &QPushButton::clicked, this,
            &CDataloggerView::RunScaleFormat);
    connect(m_buttonBar->GraphFormatButton(), &QPushButton::clicked, this,
            &CDataloggerView::RunGraphFormat);
    // Ctrl+Z belongs to the main window's accelerators; Ctrl+0 is the usual "back to
    // normal size" key.
    auto* undo = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_0), this);
    // The shortcut works only while focus is in this view or its children. It clicks the undo
    // button, so both take the same path.
    undo->setContext(Qt::WidgetWithChildrenShortcut);
    connect(undo, &QShortcut::activated, m_buttonBar->UndoZoomButton(), &QPushButton::click);
    m_buttonBar->UndoZoomButton()->setToolTip(QStringLiteral("Ctrl+0"));
}

void CDataloggerView::RunScaleFormat() {
    CScaleFormatDlg dialog(m_doc, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // With a change notifier every listener updates. Without one, only this view lays out again
    // before all graph views are redrawn.
    if (m_doc.changes)
        emit m_doc.changes->changed();
    else
        OnUpdate();
    RedrawGraphs();
}

void CDataloggerView::RunGraphFormat() {
    CGraphFormatDlg dialog(m_doc, this);
    dialog.exec();
}

} // namespace qdl
