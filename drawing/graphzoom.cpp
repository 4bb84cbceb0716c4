/*
 * Zoom and pan arithmetic on a GraphState. ZoomAccepted judges a dragged rectangle through
 * ZoomRowsOf and the stretched sample distance. ZoomTo then writes the zoomed rows, stretches
 * m_plotX0 and m_plotX1 so the rectangle fills the plot width, and sets the scroll references and
 * records. HScroll, VScroll and Wheel later move the pans against those references, storing each
 * bar position through ToInt.
 */
#include "graphzoom.h"

#include "graphgeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace qdl::graph {

namespace {

// Zoom rows are whole thousandths; the factor is the single-precision 0.001.
constexpr double kThousandth = static_cast<double>(0.001f);

// Truncates toward zero at thousandths: 12.3456 gives 12345, which is then multiplied by
// kThousandth. NaN and values outside int32 fail the test and give nullopt.
std::optional<double> Thousandths(double v) {
    const double t = std::trunc(v * 1000);
    if (!(t >= std::numeric_limits<std::int32_t>::min() &&
          t <= std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return static_cast<std::int32_t>(t) * kThousandth;
}

int ToInt(long long v) {
    return static_cast<int>(
        std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

ScrollInfo Record(int max, int pos) {
    return {0, max, 1, pos};
}

} // namespace

// The upper bounds take the larger edge, so an inverted area never gives std::clamp a high below
// its low.
Point ClampToArea(Point p, const Rect& area) {
    return {std::clamp(p.x, area.left, std::max(area.left, area.right)),
            std::clamp(p.y, area.top, std::max(area.top, area.bottom))};
}

std::optional<ZoomRows> ZoomRowsOf(double lo, double range, const Rect& area, int sy, int y) {
    // s is the pixels per tenth of the rectangle's height. With area bottom 400, height 300, lo 0,
    // range 30, sy 100 and y 200: s is 10, row 0 is 200·30/300 = 20 and row 1 is 210·30/300 = 21.
    const int s = (y - sy) / 10;
    const double h = area.Height();
    const double up = area.bottom - y;
    const auto t0 = Thousandths(up * range / h + lo);
    const auto t1 = Thousandths((up + s) * range / h + lo);
    if (!t0 || !t1)
        return std::nullopt;
    return ZoomRows{*t0, *t1};
}

bool ZoomAccepted(const GraphState& g, int axisCount, const Rect& area, int segmentSamples,
                  Point start, Point end) {
    if (std::abs(end.x - start.x) <= 3 || std::abs(end.y - start.y) <= 3)
        return false;
    if (segmentSamples < 2 || area.IsEmpty())
        return false;
    const int sx = std::min(start.x, end.x), x = std::max(start.x, end.x);
    const int sy = std::min(start.y, end.y), y = std::max(start.y, end.y);
    const int s = (y - sy) / 10;
    const double range0 = g.m_tickValue[0][10] - g.m_tickValue[0][0];
    // This is axis 0's grid step after the zoom; the negated test also refuses NaN.
    if (!(s * range0 / area.Height() >= 0.001))
        return false;
    for (int a = 0; a < axisCount && a < 2; ++a)
        if (!ZoomRowsOf(g.m_tickValue[a][0], g.m_tickValue[a][10] - g.m_tickValue[a][0], area, sy,
                        y))
            return false;
    // The sample distance once x - sx pixels are stretched to the plot width; the rectangle is
    // refused when that distance reaches the width.
    const double dxAfter = g.SampleDistance() * area.Width() / (x - sx);
    return dxAfter < area.Width();
}

void ZoomTo(GraphState& g, int axisCount, const Rect& area, Point start, Point end) {
    const int sx = start.x, sy = start.y, x = end.x, y = end.y;
    const int w = area.Width();
    g.m_fullRange = false;

    const int n = g.m_lastSample - g.m_firstSample + 1;
    g.m_hScrollInfo = Record(n, g.m_hScrollInfo.pos);

    for (int a = 0; a < axisCount && a < 2; ++a) {
        const double lo = g.m_tickValue[a][0];
        // An axis whose rows do not fit keeps the zoom rows it had.
        if (const auto rows = ZoomRowsOf(lo, g.m_tickValue[a][10] - lo, area, sy, y)) {
            g.m_zoomTick0[a] = rows->tick0;
            g.m_zoomTick1[a] = rows->tick1;
        }
    }

    // Maps sx to area.left and x to area.left + w: with sx 150, x 250, w 400 and left 50, 150 goes
    // to 50 and 250 to 450.
    auto stretch = [&](double px) { return area.left + (px - sx) * w / (x - sx); };
    g.m_plotX0 = stretch(g.m_plotX0);
    g.m_plotX1 = stretch(g.m_plotX1);
    g.m_layoutRect = area;

    const double dx = g.SampleDistance();
    // Counts samples from the window's first pixel, moved by the pan, to the plot's left edge,
    // then adds the pan back.
    const double ref = (area.left - (g.m_plotX0 + g.m_scrollShift * dx)) / dx + g.m_scrollShift;
    g.m_scrollRef = Pixel(ref);
    g.m_hScrollInfo.pos = ToInt(HScrollPos(g));

    // The vertical references count grid steps of the rows in force before the zoom.
    for (int a = 0; a < axisCount && a < 2; ++a) {
        const double step = g.m_tickValue[a][1] - g.m_tickValue[a][0];
        // Row 5's height above the axis minimum and the whole axis span, both in grid steps, give
        // the bar's reference and range; its position is range less reference.
        g.m_vScrollRef[a] = Pixel((g.m_tickValue[a][5] - g.m_axisMin[a]) / step);
        g.m_vScrollRange[a] = Pixel((g.m_axisMax[a] - g.m_axisMin[a]) / step);
        g.m_vScrollInfo[a] =
            Record(g.m_vScrollRange[a], ToInt(1LL * g.m_vScrollRange[a] - g.m_vScrollRef[a]));
    }
    // Earlier vertical panning would displace the new rows from the rectangle just drawn;
    // the rows already include it, so the pan starts again from the rectangle.
    g.m_vScrollShift = {0, 0};
}

long long HScrollPos(const GraphState& g) {
    return FirstShownSample(g);
}

void HScroll(GraphState& g, const Rect& area, int segmentSamples, ScrollAction action, int thumb) {
    const long long pos = HScrollPos(g);
    const long long n = segmentSamples;
    const double dx = g.SampleDistance();
    const double perPage = dx > 0 ? area.Width() / dx : 0;
    // A page is the samples across the width plus one. No distance gives 0 + 1, and 1e15 or more
    // samples gives 1, keeping the cast inside long long.
    const long long page = perPage < 1e15 ? static_cast<long long>(perPage) + 1 : 1;
    long long shift = g.m_scrollShift;
    switch (action) {
    case ScrollAction::LineBack:
        // A larger shift moves toward earlier samples; line steps stop once the position reaches 0
        // or n.
        if (pos > 0)
            shift += 1;
        break;
    case ScrollAction::LineForward:
        if (pos < n)
            shift -= 1;
        break;
    case ScrollAction::PageBack:
        shift = pos > page ? shift + page : g.m_scrollRef + 1LL;
        break;
    case ScrollAction::PageForward:
        shift = pos < n - page ? shift - page : g.m_scrollRef + 1LL - n;
        break;
    case ScrollAction::Thumb:
        shift = g.m_scrollRef - static_cast<long long>(thumb) + 1;
        break;
    case ScrollAction::Released:
        break;
    }
    g.m_scrollShift = ToInt(shift);
    g.m_hScrollInfo.pos = ToInt(HScrollPos(g));
}

void VScroll(GraphState& g, int axis, ScrollAction action, int thumb) {
    const int a = axis ? 1 : 0;
    const long long r = g.m_vScrollRange[a], o = g.m_vScrollRef[a];
    long long s = g.m_vScrollShift[a];
    // Since pos = r - o - s + 1, PageBack's s = r - o + 1 gives 0, PageForward's 1 - o gives r,
    // and Thumb gives the thumb. With r 40, o 15 and s 0, pos is 26; pages are 10 grid steps.
    const long long pos = r - o - s + 1;
    switch (action) {
    case ScrollAction::LineBack:
        if (pos > 0)
            s += 1;
        break;
    case ScrollAction::LineForward:
        if (pos < r)
            s -= 1;
        break;
    case ScrollAction::PageBack:
        s = pos > 10 ? s + 10 : r - o + 1;
        break;
    case ScrollAction::PageForward:
        s = pos < r - 10 ? s - 10 : 1 - o;
        break;
    case ScrollAction::Thumb:
        s = r - o - thumb + 1;
        break;
    case ScrollAction::Released:
        break;
    }
    g.m_vScrollShift[a] = ToInt(s);
    g.m_vScrollInfo[a].pos = ToInt(r - o - g.m_vScrollShift[a] + 1);
}

int ThumbFromMouse(int mouseX, const Rect& area, int windowSamples) {
    // 30-pixel zones at each end give 0 and windowSamples. Between them x maps linearly over width
    // - 60, so with left 0, right 460 and x 230 the thumb is half of windowSamples.
    if (mouseX - area.left < 30)
        return 0;
    if (mouseX > area.right - 30)
        return windowSamples;
    const double span = area.Width() - 60;
    if (!(span > 0))
        return windowSamples;
    return Pixel((mouseX - area.left - 30) / span * windowSamples);
}

bool Wheel(GraphState& g, int segmentSamples, int delta) {
    if (g.m_fullRange || delta == 0)
        return false;
    const long long pos = HScrollPos(g);
    // Away from the user: earlier samples, so the position falls. Each direction stops
    // only at its own end, so the wheel never sticks at an edge.
    const int step = delta > 0 ? 1 : -1;
    if ((step > 0 && pos <= 0) || (step < 0 && pos >= segmentSamples))
        return false;
    g.m_scrollShift += step;
    g.m_hScrollInfo.pos = ToInt(HScrollPos(g));
    return true;
}

bool BeyondDragLimit(Point mouse, const Rect& area) {
    return mouse.y >= area.bottom + 50 || mouse.y <= area.top - 50 || mouse.x >= area.right + 50 ||
           mouse.x <= area.left - 50;
}

} // namespace qdl::graph
