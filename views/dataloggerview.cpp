#include "dataloggerview.h"

#include "dataloggerdoc.h"
#include "graphctrldlg.h"
#include "graphgeometry.h"
#include "graphpainter.h"
#include "graphreadout.h"
#include "graphstate.h"
#include "ids.h"
#include "qcolour.h"

#include <QPainter>
#include <QPrinter>
#include <QRegion>
#include <QScrollBar>
#include <algorithm>
#include <vector>

namespace qdl {

namespace {

// The live graph views, for RedrawGraphs. Views live on the UI thread only.
std::vector<CDataloggerView*>& LiveViews() {
    static std::vector<CDataloggerView*> views;
    return views;
}

QScrollBar* MakeScrollBar(QWidget* parent, Qt::Orientation orientation, int id) {
    auto* bar = new QScrollBar(orientation, parent);
    bar->setObjectName(QString::number(id));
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
}

CDataloggerView::~CDataloggerView() {
    auto& views = LiveViews();
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
}

void CDataloggerView::OnUpdate() {
    if (m_doc.data && m_doc.graph)
        PlaceBars(graph::PlotArea(width(), height()));
    update();
}

std::vector<CDataloggerView*> CDataloggerView::ViewsOf(const CDataloggerDoc* doc) {
    std::vector<CDataloggerView*> views;
    for (CDataloggerView* view : LiveViews())
        if (view->m_doc.data == doc)
            views.push_back(view);
    return views;
}

void CDataloggerView::RedrawGraphs(const CDataloggerDoc* doc) {
    for (CDataloggerView* view : LiveViews()) {
        if (view->m_doc.data != doc)
            continue;
        QRegion region(view->rect());
        for (QWidget* bar :
             {static_cast<QWidget*>(view->m_hScroll), static_cast<QWidget*>(view->m_vScrollLeft),
              static_cast<QWidget*>(view->m_vScrollRight),
              static_cast<QWidget*>(view->m_buttonBar)})
            if (bar && bar->isVisible())
                region -= bar->geometry();
        view->update(region);
    }
}

bool CDataloggerView::Render(QImage& image) {
    const QSize client = size();
    if (image.size() != client)
        image = QImage(client, QImage::Format_RGB32);
    QPainter p(&image);
    return graph::PaintGraph(p, client, *m_doc.data, *m_doc.graph,
                             palette().color(QPalette::Button));
}

void CDataloggerView::paintEvent(QPaintEvent*) {
    if (!m_painted) {
        m_painted = true;
        // The owner claims a waiting download now, before this paint draws the dataset.
        emit firstPainted();
    }
    QPainter window(this);
    // While a read-out window is up the picture is not rebuilt: the cached one is shown
    // with the crosshair over it, as the reversible drawing would leave the screen.
    if (m_readoutShown && m_image.size() == size()) {
        window.drawImage(0, 0, m_image);
        if (!m_crossFresh && m_doc.data)
            graph::DrawCrosshair(window, m_image, m_crossX, m_crossY, m_doc.graph->m_plotRect,
                                 ToQColor(m_doc.data->m_backgroundColour).rgb());
        return;
    }
    if (!m_doc.data || !m_doc.graph || size().isEmpty()) {
        window.fillRect(rect(), palette().color(QPalette::Button));
        return;
    }
    CDataloggerDoc& doc = *m_doc.data;
    GraphState& state = *m_doc.graph;
    // A state never set for this dataset (or left from another) starts at its segment.
    const auto segment = std::size_t{doc.CurrentSegment()};
    if (segment < doc.m_segSampleCount.size() && doc.m_segSampleCount[segment] > 0 &&
        !state.SpanFits(doc))
        state.ResetForSegment(doc);

    const Rect area = graph::PlotArea(width(), height());
    if (area.IsEmpty()) {
        state.m_plotRect = area;
        window.fillRect(rect(), palette().color(QPalette::Button));
        return;
    }
    PlaceBars(area);
    Render(m_image);
    m_crossFresh = 1;
    window.drawImage(0, 0, m_image);
}

void CDataloggerView::resizeEvent(QResizeEvent* event) {
    CDataView::resizeEvent(event);
    if (m_doc.data && m_doc.graph)
        PlaceBars(graph::PlotArea(width(), height()));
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
    if (m_doc.data->m_axisCount == 2) {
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
    QImage image;
    if (!Render(image))
        return;
    QPainter p(&printer);
    if (!p.isActive())
        return;
    // One device pixel per unit; the window's picture covers the whole printable area.
    p.resetTransform();
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    p.drawImage(QRect(0, 0, page.width(), page.height()), image);
}

} // namespace qdl
