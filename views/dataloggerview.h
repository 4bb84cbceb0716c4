// The graph tab: lays the graph out and draws it into an off-screen image when the data,
// the size, the zoom or the format change; a paint copies that image and draws the
// read-out's crosshair over it. Places its scroll bars and button bar.
#pragma once

#include "cursortextdlg.h"
#include "dataview.h"

#include <QBasicTimer>
#include <QImage>
#include <QPointer>
#include <vector>

class QRubberBand;
class QScrollBar;

namespace qdl {

class CGraphCtrlDlg;
struct Rect;
struct ScrollInfo;

class CDataloggerView : public CDataView {
    Q_OBJECT
public:
    CDataloggerView(ViewDocument doc, QWidget* parent);
    ~CDataloggerView() override;

    void OnUpdate() override;
    // The window-sized picture stretched over the printable area of the page.
    void PrintTo(QPrinter& printer) override;

    // Invalidates every graph view of the document except its bars (this one alone
    // without a document).
    void RedrawGraphs();
    // The live graph views of a document.
    static std::vector<CDataloggerView*> ViewsOf(const CDataloggerDoc* doc);

    // The picture of the client area as last drawn (null before the first paint).
    const QImage& Image() const { return m_image; }
    CGraphCtrlDlg* ButtonBar() const { return m_buttonBar; }
    QScrollBar* HScroll() const { return m_hScroll; }
    QScrollBar* VScrollLeft() const { return m_vScrollLeft; }
    QScrollBar* VScrollRight() const { return m_vScrollRight; }
    CCursorTextDlg* ReadoutWindow() const { return m_readoutWindow; }
    QRubberBand* RubberBand() const { return m_rubberBand; }
    bool Dragging() const { return m_dragging != 0; }

    // While the read-out window is up the paint draws its crosshair over the picture.
    bool m_readoutShown = false;
    // Set by every new layout: no crosshair placed on the picture yet.
    bool m_crossFresh = false;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void CreateBars();
    void WireButtonBar();
    int SegmentSamples() const;
    // The read-out of the sample nearest p; the press chooses the channel afresh, the
    // moves of a drag keep the channel of the first move.
    void Readout(int x, int y, bool press);
    // Closes the read-out window of every graph view of the document.
    void CloseReadouts();
    void CancelDrag();
    void OnHScroll(int action);
    void OnVScroll(QScrollBar* bar, int axis, int action);
    void ChooseTool(int cursorMode);
    void RunScaleFormat();
    void RunGraphFormat();

    void PlaceBars(const Rect& area);
    void PlaceVScroll(QScrollBar* bar, int x, const Rect& area, const ScrollInfo& info);
    // Lays the graph out for the client size and marks the picture for redrawing.
    void LayOut();
    // Lays out again and repaints all but the bars.
    void Redraw();
    // Draws the picture of the laid-out state into m_image.
    void Render();

    QImage m_image;
    bool m_stale = true; // the picture no longer shows the state
    QSize m_laidOutSize; // the client size of the last layout
    bool m_painted = false;
    CGraphCtrlDlg* m_buttonBar = nullptr;
    QScrollBar* m_hScroll = nullptr;
    QScrollBar* m_vScrollLeft = nullptr;
    QScrollBar* m_vScrollRight = nullptr;

    // Mouse tools.
    int m_dragging = 0;
    int m_dragStartX = 0, m_dragStartY = 0, m_dragEndX = 0, m_dragEndY = 0;
    int m_channelLocked = 0;
    int m_moveChannel = 0;
    int m_crossX = 0, m_crossY = 0;
    QBasicTimer m_dragTimer;
    QRubberBand* m_rubberBand = nullptr;
    QPointer<CCursorTextDlg> m_readoutWindow;
};

} // namespace qdl
