// The button bar above every graph: scale format, graph format, undo zoom and the two
// mouse tools. It is placed by the graph view; what its buttons do is wired by the view's
// owner.
#pragma once

#include <QFrame>

class QPixmap;
class QPushButton;
class QToolButton;

namespace qdl {

struct GraphState;

class CGraphCtrlDlg : public QFrame {
    Q_OBJECT
public:
    // Shows the tool of the document's graph state; the first bar of a document chooses
    // the zoom tool.
    CGraphCtrlDlg(GraphState* state, QWidget* parent);

    // The pictures of the two tool buttons for a cursor mode (0 zoom, 1 read-out).
    void ShowTool(int cursorMode);
    // The picture of a tool: the magnifier (zoom) or the arrow (read-out), highlighted
    // when chosen.
    static QPixmap Picture(bool magnifier, bool chosen);

    QPushButton* ScaleFormatButton() const { return m_scaleFormat; }
    QPushButton* GraphFormatButton() const { return m_graphFormat; }
    QPushButton* UndoZoomButton() const { return m_undoZoom; }
    QToolButton* ZoomToolButton() const { return m_zoomTool; }
    QToolButton* ReadoutToolButton() const { return m_readoutTool; }

private:
    QPushButton* m_scaleFormat = nullptr;
    QPushButton* m_graphFormat = nullptr;
    QPushButton* m_undoZoom = nullptr;
    QToolButton* m_zoomTool = nullptr;
    QToolButton* m_readoutTool = nullptr;
};

} // namespace qdl
