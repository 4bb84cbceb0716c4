#include "dataloggerview.h"

#include "dataloggerdoc.h"
#include "graphctrldlg.h"
#include "graphgeometry.h"
#include "graphpainter.h"
#include "graphreadout.h"
#include "graphstate.h"
#include "ids.h"
#include "qcolour.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QRegion>
#include <QScrollBar>
#include <algorithm>
#include <vector>

namespace qdl {

namespace {

// The live graph views, for the read-out windows and the tool that every graph view of a
// dataset shares. Views live on the UI thread only.
std::vector<CDataloggerView*>& LiveViews() {
    static std::vector<CDataloggerView*> views;
    return views;
}

QScrollBar* MakeScrollBar(QWidget* parent, Qt::Orientation orientation, ids::graph::Name id) {
    auto* bar = new QScrollBar(orientation, parent);
    bar->setObjectName(id.name);
    bar->hide();
    return bar;
}

void ApplyScrollInfo(QScrollBar* bar, const ScrollInfo& info) {
    bar->setRange(info.min, info.max);
    bar->setPageStep(static_cast<int>(std::max(1u, info.page)));
    bar->setValue(info.pos);
}

} // namespace

CDataloggerView::CDataloggerView(ViewDocument doc, QWidget* parent) : CDataView(doc, parent) {
    setObjectName(QStringLiteral("CDataloggerView"));
    // The paint covers the whole client area itself; nothing is erased before it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Arrow keys pan and Escape cancels a drag, so the graph takes focus.
    setFocusPolicy(Qt::StrongFocus);
    // Moves without the button close the read-out windows.
    setMouseTracking(true);
    LiveViews().push_back(this);
    if (m_doc.changes)
        connect(m_doc.changes, &DocumentChanges::graphChanged, this, &CDataloggerView::Redraw);
}

CDataloggerView::~CDataloggerView() {
    auto& views = LiveViews();
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
}

void CDataloggerView::OnUpdate() {
    LayOut();
    update();
}

void CDataloggerView::LayOut() {
    // The new picture carries no crosshair until the read-out places one again.
    m_stale = true;
    m_crossFresh = true;
    m_laidOutSize = size();
    if (!m_doc.data || !m_doc.graph || size().isEmpty())
        return;
    CDataloggerDoc& doc = *m_doc.data;
    GraphState& state = *m_doc.graph;
    // A state never set for this dataset (or left from another) starts at its segment.
    const auto segment = std::size_t{state.m_segment};
    if (segment < doc.m_segments.size() && doc.m_segments[segment].sampleCount > 0 &&
        !state.SpanFits(doc))
        state.ResetForSegment(doc);
    if (graph::LayOutGraph(size(), doc, state))
        PlaceBars(state.m_plotRect);
}

std::vector<CDataloggerView*> CDataloggerView::ViewsOf(const CDataloggerDoc* doc) {
    std::vector<CDataloggerView*> views;
    for (CDataloggerView* view : LiveViews())
        if (view->m_doc.data == doc)
            views.push_back(view);
    return views;
}

void CDataloggerView::RedrawGraphs() {
    if (m_doc.changes)
        emit m_doc.changes->graphChanged();
    else
        Redraw();
}

void CDataloggerView::Redraw() {
    LayOut();
    QRegion region(rect());
    for (QWidget* bar : {static_cast<QWidget*>(m_hScroll), static_cast<QWidget*>(m_vScrollLeft),
                         static_cast<QWidget*>(m_vScrollRight), static_cast<QWidget*>(m_buttonBar)})
        if (bar && bar->isVisible())
            region -= bar->geometry();
    update(region);
}

void CDataloggerView::Render() {
    m_stale = false;
    const QSize client = size();
    if (m_image.size() != client)
        m_image = QImage(client, QImage::Format_RGB32);
    QPainter p(&m_image);
    const QColor face = palette().color(QPalette::Button);
    if (!m_doc.data || !m_doc.graph) {
        p.fillRect(m_image.rect(), face);
        return;
    }
    GraphState& state = *m_doc.graph;
    // Another view of the document may have laid the shared state out for its own size.
    if (state.m_plotRect != graph::PlotArea(client.width(), client.height()))
        graph::LayOutGraph(client, *m_doc.data, state);
    if (state.m_plotRect.IsEmpty())
        p.fillRect(m_image.rect(), face);
    else
        graph::DrawGraph(p, client, *m_doc.data, state, face);
}

void CDataloggerView::paintEvent(QPaintEvent* event) {
    if (!m_painted) {
        m_painted = true;
        emit firstPainted();
    }
    // The picture is built once per change of data, size, zoom or format; a paint for
    // anything else (focus, an uncovered part, the read-out's crosshair) copies it.
    if (m_stale || m_image.size() != size())
        Render();
    QPainter window(this);
    const QRect dirty = event->rect();
    window.drawImage(dirty, m_image, dirty);
    if (m_readoutShown && !m_crossFresh && m_doc.data && m_doc.graph)
        graph::DrawCrosshair(window, m_image, m_crossX, m_crossY, m_doc.graph->m_plotRect,
                             ToQColor(m_doc.data->m_backgroundColour).rgb());
}

void CDataloggerView::resizeEvent(QResizeEvent* event) {
    CDataView::resizeEvent(event);
    // A hidden view is told its size again at every grab; only a new size is new work.
    if (size() != m_laidOutSize)
        LayOut();
}

void CDataloggerView::focusInEvent(QFocusEvent* event) {
    CDataView::focusInEvent(event);
    update();
}

void CDataloggerView::PlaceBars(const Rect& area) {
    const GraphState& state = *m_doc.graph;
    const bool zoomed = !state.m_fullRange;
    if (!m_buttonBar)
        CreateBars();
    m_buttonBar->setGeometry(0, 0, width(), ids::graph::kButtonBarHeight);
    m_buttonBar->raise();
    m_buttonBar->show();

    if (area.Height() >= 1) {
        m_hScroll->setGeometry(area.left, area.bottom + 50, area.Width(), 20);
        m_hScroll->setEnabled(zoomed);
        ApplyScrollInfo(m_hScroll, zoomed ? state.m_hScrollInfo : ScrollInfo{});
        m_hScroll->show();
    } else {
        m_hScroll->hide();
    }
    PlaceVScroll(m_vScrollLeft, 10, area, state.m_vScrollInfo[0]);
    if (m_doc.data->AxisCount() == 2) {
        if (!m_vScrollRight) {
            m_vScrollRight = MakeScrollBar(this, Qt::Vertical, ids::graph::kVScrollRight);
            connect(m_vScrollRight, &QScrollBar::actionTriggered, this,
                    [this](int action) { OnVScroll(m_vScrollRight, 1, action); });
        }
        PlaceVScroll(m_vScrollRight, area.right + 80, area, state.m_vScrollInfo[1]);
    } else if (m_vScrollRight) {
        // A dataset back to one axis has no right axis to pan.
        m_vScrollRight->hide();
    }
}

void CDataloggerView::CreateBars() {
    m_buttonBar = new CGraphCtrlDlg(m_doc.graph, this);
    WireButtonBar();
    m_hScroll = MakeScrollBar(this, Qt::Horizontal, ids::graph::kHScroll);
    connect(m_hScroll, &QScrollBar::actionTriggered, this, &CDataloggerView::OnHScroll);
    m_vScrollLeft = MakeScrollBar(this, Qt::Vertical, ids::graph::kVScrollLeft);
    connect(m_vScrollLeft, &QScrollBar::actionTriggered, this,
            [this](int action) { OnVScroll(m_vScrollLeft, 0, action); });
}

void CDataloggerView::PlaceVScroll(QScrollBar* bar, int x, const Rect& area,
                                   const ScrollInfo& info) {
    const bool zoomed = !m_doc.graph->m_fullRange;
    bar->setGeometry(x, area.top, 20, area.Height());
    bar->setEnabled(zoomed);
    // Full range: nothing to pan, so no thumb either.
    ApplyScrollInfo(bar, zoomed ? info : ScrollInfo{});
    bar->show();
}

void CDataloggerView::PrintTo(QPrinter& printer) {
    if (!m_doc.data || !m_doc.graph)
        return;
    if (m_stale || m_image.size() != size())
        Render();
    if (m_doc.graph->m_plotRect.IsEmpty())
        return;
    QPainter p(&printer);
    if (!p.isActive())
        return;
    // One device pixel per unit; the window's picture covers the whole printable area.
    p.resetTransform();
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    p.drawImage(QRect(0, 0, page.width(), page.height()), m_image);
}

} // namespace qdl
