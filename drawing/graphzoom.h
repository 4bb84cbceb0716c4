// The graph's zoom and pan arithmetic as plain functions on the graph state: whether a
// dragged rectangle zooms, what the zoom makes of the rows and positions, and what the
// scroll bars, the wheel and the keys do to the pans. The view only adapts them.
#pragma once

#include "graphstate.h"

#include <optional>

namespace qdl::graph {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

// A point moved into the plot area (edges included).
Point ClampToArea(Point p, const Rect& area);

// The zoomed rows of one axis whose rows in force are lo and lo + range, for a rectangle
// from top y sy to bottom y: row 0 is the value at its bottom edge, the step the value of
// a tenth of its height. Rows are whole thousandths in 32 bits; nullopt when a value does
// not fit (a rectangle that would wrap is refused).
struct ZoomRows {
    double tick0 = 0;
    double tick1 = 0;
};
std::optional<ZoomRows> ZoomRowsOf(double lo, double range, const Rect& area, int sy, int y);

// Whether a rectangle from start to end (any corners) zooms: more than 3 pixels both ways,
// a segment of two samples or more, a grid step of at least 0.001 on axis 0, rows that
// fit their thousandths, and a sample distance after the zoom below the plot width.
bool ZoomAccepted(const GraphState& g, int axisCount, const Rect& area, int segmentSamples,
                  Point start, Point end);

// Applies an accepted rectangle from top-left start to bottom-right end: the zoomed rows,
// the positions stretched, the scroll references and the three scroll records. Leaves
// full-range mode.
void ZoomTo(GraphState& g, int axisCount, const Rect& area, Point start, Point end);

// What a scroll bar asks for.
enum class ScrollAction { LineBack, LineForward, PageBack, PageForward, Thumb, Released };

// The horizontal bar (back = left, towards earlier samples): the new position and pan.
// thumb is the position the thumb was dragged to; segmentSamples is n.
void HScroll(GraphState& g, const Rect& area, int segmentSamples, ScrollAction action,
             int thumb = 0);
// A vertical bar of axis a (back = up, towards higher values).
void VScroll(GraphState& g, int axis, ScrollAction action, int thumb = 0);

// The thumb position of a dragged horizontal bar over a window of more than 32767
// samples, taken from the mouse x (client coordinates) instead of the bar.
int ThumbFromMouse(int mouseX, const Rect& area, int windowSamples);
inline constexpr int kThumbFromBarLimit = 32767;

// The horizontal position shown on the bar, m_scrollRef - m_scrollShift + 1.
long long HScrollPos(const GraphState& g);

// The wheel, only when zoomed: one sample per notification whatever the delta (away from
// the user: earlier samples), never beyond positions 0 and n. True when the pan moved.
bool Wheel(GraphState& g, int segmentSamples, int delta);

// A drag is cancelled once the mouse lies 50 pixels or more outside the plot area.
bool BeyondDragLimit(Point mouse, const Rect& area);

} // namespace qdl::graph
