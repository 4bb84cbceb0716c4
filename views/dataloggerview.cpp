#include "dataloggerview.h"

#include "dataloggerdoc.h"
#include "graphctrldlg.h"
#include "graphgeometry.h"
#include "graphpainter.h"
#include "graphstate.h"
#include "ids.h"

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
    setFocusPolicy(Qt::ClickFocus);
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
    if (m_readoutShown)
        return;
    QPainter window(this);
    if (!m_doc.data || !m_doc.graph || size().isEmpty()) {
        window.fillRect(rect(), palette().color(QPalette::Button));
        return;
    }
    CDataloggerDoc& doc = *m_doc.data;
    GraphState& state = *m_doc.graph;
    // A state never set for this dataset (or left from another) starts at its segment.
    const auto segment = static_cast<std::size_t>(std::max(doc.m_currentSegment, 0));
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
    if (!m_buttonBar) {
        m_buttonBar = new CGraphCtrlDlg(m_doc.graph, this);
        m_hScroll = MakeScrollBar(this, Qt::Horizontal, ids::graph::kHScroll);
        m_vScrollLeft = MakeScrollBar(this, Qt::Vertical, ids::graph::kVScrollLeft);
    }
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
        if (!m_vScrollRight)
            m_vScrollRight = MakeScrollBar(this, Qt::Vertical, ids::graph::kVScrollRight);
        PlaceVScroll(m_vScrollRight, area.right + 80, area, state.m_vScrollInfo[1]);
    } else if (m_vScrollRight) {
        // A dataset back to one axis has no right axis to pan.
        m_vScrollRight->hide();
    }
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
