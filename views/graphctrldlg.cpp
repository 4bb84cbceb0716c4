/*
 * Builds the graph's button bar at fixed positions given in dialog units and exposes its five
 * buttons through getters for others to connect. The document's graph state decides which tool
 * shows as chosen: the constructor picks zoom the first time a state is seen, and ShowTool swaps
 * the two tool pictures for a cursor mode.
 */
#include "graphctrldlg.h"

#include "graphstate.h"
#include "ids.h"
#include "pictures.h"

#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

namespace qdl {

namespace {

// The bar's layout is given in dialog units of its 10-point font.
QRect Dlu(int x, int y, int w, int h) {
    // Horizontal units are 7/4 pixel and vertical ones 2 pixels, truncated to whole pixels: Dlu(8,
    // 0, 75, 16) gives x 14, y 0, width 131 (525 / 4) and height 32.
    auto px = [](int dlu) { return dlu * 7 / 4; };
    auto py = [](int dlu) { return dlu * 2; };
    return {px(x), py(y), px(w), py(h)};
}

// The tool pictures, 58 x 30: an arrow or a magnifier, on a highlight when chosen.
QPixmap ToolPicture(bool magnifier, bool chosen) {
    QString name = magnifier ? QStringLiteral("graph-magnifier") : QStringLiteral("graph-arrow");
    if (chosen)
        name += QStringLiteral("-chosen");
    // The size matches the icon size the tool buttons are given, so the picture is shown at its
    // own size.
    return qdl::Picture(name, QSize(58, 30));
}

QToolButton* ToolButton(QWidget* parent, ids::graph::Name id, const QRect& where,
                        const QString& tip) {
    auto* b = new QToolButton(parent);
    b->setObjectName(id.name);
    b->setGeometry(where);
    b->setIconSize(QSize(58, 30));
    b->setToolTip(tip);
    // A picture-only button is announced by its tip.
    b->setAccessibleName(tip);
    b->setAutoRaise(false);
    return b;
}

QPushButton* PushButton(QWidget* parent, ids::graph::Name id, const QRect& where,
                        const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(id.name);
    b->setGeometry(where);
    b->setAutoDefault(false);
    return b;
}

} // namespace

CGraphCtrlDlg::CGraphCtrlDlg(GraphState* state, QWidget* parent) : QFrame(parent) {
    setObjectName(ids::graph::Name(ids::graph::kDlgButtonBar).name);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setAutoFillBackground(true);
    m_scaleFormat = PushButton(this, ids::graph::kBtnScaleFormat, Dlu(8, 0, 75, 16),
                               QStringLiteral("Set Scale Format"));
    m_graphFormat = PushButton(this, ids::graph::kBtnGraphFormat, Dlu(89, 0, 75, 16),
                               QStringLiteral("Set Graph Format"));
    m_undoZoom = PushButton(this, ids::graph::kBtnUndoZoom, Dlu(170, 0, 75, 16),
                            QStringLiteral("Undo Zoom"));
    m_zoomTool =
        ToolButton(this, ids::graph::kBtnZoomTool, Dlu(262, 0, 32, 16), QStringLiteral("Zoom"));
    m_readoutTool = ToolButton(this, ids::graph::kBtnReadoutTool, Dlu(300, 0, 32, 16),
                               QStringLiteral("Read-out"));
    // The flag makes the zoom default apply once per state, so later bars of the same document
    // keep the tool already chosen.
    if (state && !state->m_toolsInitialised) {
        state->m_toolsInitialised = 1;
        state->m_cursorMode = 0;
    }
    ShowTool(state ? state->m_cursorMode : 0);
}

// Only mode 1 highlights the read-out arrow. Every other mode, not just 0, highlights the
// magnifier, so exactly one tool looks chosen.
void CGraphCtrlDlg::ShowTool(int cursorMode) {
    m_readoutTool->setIcon(ToolPicture(false, cursorMode == 1));
    m_zoomTool->setIcon(ToolPicture(true, cursorMode != 1));
}

QPixmap CGraphCtrlDlg::Picture(bool magnifier, bool chosen) {
    return ToolPicture(magnifier, chosen);
}

} // namespace qdl
