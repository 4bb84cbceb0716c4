// The graph tab: paints the dataset's graph into an off-screen image copied to the window
// in one step, and places its scroll bars and button bar.
#pragma once

#include "dataview.h"

#include <QImage>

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

    // Invalidates every graph view of the document except its bars.
    static void RedrawGraphs(const CDataloggerDoc* doc);

    // The picture of the client area as the last paint made it (null before).
    const QImage& Image() const { return m_image; }
    CGraphCtrlDlg* ButtonBar() const { return m_buttonBar; }
    QScrollBar* HScroll() const { return m_hScroll; }
    QScrollBar* VScrollLeft() const { return m_vScrollLeft; }
    QScrollBar* VScrollRight() const { return m_vScrollRight; }

    // While the read-out window is up the paint draws nothing, keeping its crosshair.
    int m_readoutShown = 0;
    // Set by every paint: no crosshair on screen.
    int m_crossFresh = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void PlaceBars(const Rect& area);
    void PlaceVScroll(QScrollBar* bar, int x, const Rect& area, const ScrollInfo& info);
    // Builds the picture of the current state at the client size; false when there is
    // no plot area.
    bool Render(QImage& image);

    QImage m_image;
    bool m_painted = false;
    CGraphCtrlDlg* m_buttonBar = nullptr;
    QScrollBar* m_hScroll = nullptr;
    QScrollBar* m_vScrollLeft = nullptr;
    QScrollBar* m_vScrollRight = nullptr;
};

} // namespace qdl
