/*
 * Computes every position the graph uses from the document and a GraphState, writing only into
 * that state. LayOutGraph stores the plot rectangle and, with samples to show, spaces them. It
 * then either fills the full-range rows and sample positions, or rebuilds the zoomed rows and
 * shifts the kept positions to the new area. Finally it records that area in m_layoutRect. The
 * tick, label, caption and legend helpers only read the result.
 */
#include "graphgeometry.h"

#include "dataloggerdoc.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qdl::graph {

int SegmentSamples(const CDataloggerDoc& doc, const GraphState& g) {
    const std::uint32_t s = g.m_segment;
    // A window outside the samples counts as no samples, so callers never index past the segment.
    if (s >= doc.m_segments.size() || !g.SpanFits(doc))
        return 0;
    return static_cast<int>(
        std::min<std::uint32_t>(doc.m_segments[s].sampleCount, std::numeric_limits<int>::max()));
}

Rect PlotArea(int clientWidth, int clientHeight) {
    // Narrow or low windows keep a fixed right or bottom edge.
    return {kPlotLeft, kPlotTop,
            clientWidth > kNarrowWidth ? clientWidth - kPlotRightMargin : kNarrowRight,
            clientHeight > kLowHeight ? clientHeight - kPlotBottomMargin : kLowBottom};
}

int GridLineY(const Rect& area, int j) {
    return Pixel(area.top + area.Height() / 10.0 * j);
}

void MapSamples(GraphState& g, int axisCount, const Rect& area) {
    const int span = g.m_lastSample - g.m_firstSample;
    // E.g. width 400 over a span of 100 gives 4 pixels a sample; a zero span takes the whole
    // width.
    g.m_pixelsPerSample = span == 0 ? area.Width() : static_cast<double>(area.Width()) / span;
    // Zoomed layouts keep their rows and positions; LayOutGraph rebuilds them through
    // UpdateZoomedRows and FollowResize.
    if (!g.m_fullRange)
        return;
    // Eleven rows per axis in use, in tenths of its range, e.g. 0..100 gives 0, 10, ..., 100.
    for (int a = 0; a < axisCount && a < 2; ++a)
        for (int i = 0; i <= 10; ++i)
            g.m_tickValue[a][i] = g.m_axisMin[a] + (g.m_axisMax[a] - g.m_axisMin[a]) / 10 * i;
    // The first window sample sits on the left edge and the last on the right edge.
    g.m_plotX0 = area.left + 0 * g.m_pixelsPerSample;
    g.m_plotX1 = area.left + 1 * g.m_pixelsPerSample;
    g.m_layoutRect = area;
}

// Row i is zoomTick0 plus (i + shift) steps of zoomTick1 - zoomTick0; e.g. 0, 5 and shift 2 start
// the rows at 10.
void UpdateZoomedRows(GraphState& g) {
    // Vertical panning moves the whole row table by whole grid steps.
    for (int a = 0; a < 2; ++a)
        for (int i = 0; i <= 10; ++i)
            g.m_tickValue[a][i] = g.m_zoomTick0[a] +
                                  (i + g.m_vScrollShift[a]) * (g.m_zoomTick1[a] - g.m_zoomTick0[a]);
}

void FollowResize(GraphState& g) {
    const Rect& from = g.m_layoutRect;
    const Rect& to = g.m_plotRect;
    // Nothing to do when the area is unchanged; a zero-width old area would divide by zero.
    if (from == to || from.Width() == 0)
        return;
    // E.g. old left 110 width 400, new left 110 width 800: x 310 moves to 510.
    auto move = [&](double x) { return (x - from.left) / from.Width() * to.Width() + to.left; };
    g.m_plotX0 = move(g.m_plotX0);
    g.m_plotX1 = move(g.m_plotX1);
}

bool LayOutGraph(QSize client, const CDataloggerDoc& doc, GraphState& g) {
    const Rect area = PlotArea(client.width(), client.height());
    g.m_plotRect = area;
    if (area.IsEmpty())
        return false;
    if (SegmentSamples(doc, g) > 0) {
        MapSamples(g, doc.AxisCount(), area);
        if (!g.m_fullRange) {
            UpdateZoomedRows(g);
            // Must run before m_layoutRect is overwritten below, since it compares the old layout
            // area with the new one.
            FollowResize(g);
        }
        g.m_layoutRect = area;
    }
    return true;
}

long long FirstShownSample(const GraphState& g) {
    return static_cast<long long>(g.m_scrollRef) - g.m_scrollShift + 1;
}

long long LastConsideredSample(const GraphState& g, const Rect& area) {
    const double ml =
        area.Width() / g.SampleDistance() + static_cast<double>(FirstShownSample(g)) + 2.0;
    // Far beyond any window; keeps the integer loops of the callers finite and defined.
    constexpr double kFar = 4.0e18;
    // Zero width over zero distance gives NaN; the walk then stops at its first sample.
    if (std::isnan(ml))
        return FirstShownSample(g);
    // Clamped before conversion, since a double beyond the long long range converts with undefined
    // behaviour.
    return ml >= kFar    ? static_cast<long long>(kFar)
           : ml <= -kFar ? -static_cast<long long>(kFar)
                         : static_cast<long long>(ml);
}

int TickStep(double dx, int plotWidth) {
    if (!(dx > 0) || std::isinf(dx))
        return 0;
    const double want = plotWidth / 8.0;
    // E.g. width 400 wants 50 pixels; dx 3 gives guess 17, and 16 x 3 = 48 falls short, so 17
    // stays.
    const double guess = std::ceil(want / dx);
    if (!(guess < 2147483647.0))
        return 0;
    int p = std::max(1, static_cast<int>(guess));
    // The division may land one off; settle on the smallest step that reaches.
    while (p > 1 && (p - 1) * dx >= want)
        --p;
    while (p * dx < want)
        ++p;
    return p;
}

std::vector<TimeTick> TimeTicks(const GraphState& g, const Rect& area) {
    std::vector<TimeTick> ticks;
    const int step = TickStep(g.SampleDistance(), area.Width());
    if (step == 0)
        return ticks;
    // Each step moves at least an eighth of the plot, so a dozen steps cross it; the cap
    // only guards a state whose first tick lies absurdly far left.
    constexpr int kMaxTicks = 4096;
    for (long long m = FirstShownSample(g); static_cast<int>(ticks.size()) < kMaxTicks; m += step) {
        const int x = Pixel(SampleX(g, m));
        if (x > area.right + 5)
            break;
        ticks.push_back({m, x});
    }
    return ticks;
}

TimeLabel SplitTimeText(const QString& text) {
    const qsizetype colon = text.indexOf(u':');
    const qsizetype n = colon - 2;
    // E.g. first ':' at index 13 gives n 11: the first 11 characters and the last 10; a colon in
    // the first three places gives nothing.
    if (colon < 0 || n < 1 || n - 1 > text.size())
        return {};
    return {text.left(n), text.right(n - 1)};
}

int TimeLineX(int x, const QString& line) {
    // Centres the line on x at 6 pixels per character; e.g. 8 characters at x 300 start at 276.
    return x - static_cast<int>(line.size() / 2) * 6;
}

int DateLineX(int x, const QString& line) {
    return x - (static_cast<int>(line.size() / 2) - 1) * 6;
}

int SingleSampleLineX(int left, const QString& line) {
    return left - static_cast<int>(line.size() / 2) * 6;
}

namespace {

// The pixels of a line's characters from its left end, its outer blanks left aside;
// empty (right <= left) for a blank line.
LabelSpan InkOf(int left, const QString& line) {
    qsizetype first = 0, end = line.size();
    while (first < end && line[first] == u' ')
        ++first;
    while (end > first && line[end - 1] == u' ')
        --end;
    return {left + 6 * static_cast<int>(first), left + 6 * static_cast<int>(end)};
}

} // namespace

LabelSpan TimeLabelSpan(int x, const TimeLabel& label) {
    const LabelSpan time = InkOf(TimeLineX(x, label.time), label.time);
    const LabelSpan date = InkOf(DateLineX(x, label.date), label.date);
    if (date.right <= date.left)
        return time;
    if (time.right <= time.left)
        return date;
    return {std::min(time.left, date.left), std::max(time.right, date.right)};
}

std::vector<bool> LabelsKept(const std::vector<LabelSpan>& spans) {
    std::vector<bool> kept(spans.size(), false);
    bool any = false;
    int end = 0;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        // E.g. spans 0..40, 42..80, 50..90: the second starts before 44 and is dropped, the third
        // is kept.
        if (any && spans[i].left < end + kLabelGap)
            continue;
        kept[i] = true;
        any = true;
        end = spans[i].right;
    }
    return kept;
}

QString ValueLabel(double v) {
    if (v >= 10000)
        return QString::asprintf("%.3fk", v / 1000);
    return QString::asprintf("%.3f", v);
}

int LeftValueLabelX(const Rect& area, const QString& text) {
    // Right-aligned 15 pixels left of the plot at 6 pixels per character.
    return area.left - 15 - 6 * static_cast<int>(text.size());
}

int RightValueLabelX(const Rect& area) {
    return area.right + 12;
}

int ValueLabelY(const Rect& area, int j) {
    return Pixel(area.top + area.Height() / 10.0 * j - 7);
}

std::array<QString, 2> UnitCaptions(const CDataloggerDoc& doc) {
    std::array<QString, 2> captions;
    bool temperatureShown = false;
    for (int c = 0; c < doc.ChannelCount() && c < kRecordChannels; ++c) {
        const QString& unit = doc.UnitInUse(c);
        // Only the first temperature channel adds its unit, whichever axis the later ones are on.
        if (CDataloggerDoc::IsTemperatureUnit(unit)) {
            if (temperatureShown)
                continue;
            temperatureShown = true;
        }
        captions[doc.m_axisOf[c] ? 1 : 0] += unit + u' ';
    }
    return captions;
}

int RightCaptionX(const Rect& area, const QString& caption) {
    return area.right + 60 - 7 * static_cast<int>(caption.size());
}

int CaptionY(const Rect& area) {
    return area.top - 28;
}

QString LegendText(const QString& channelName) {
    return u'[' + channelName + u']';
}

std::array<int, 5> LegendOffsets(const CDataloggerDoc& doc) {
    std::array<int, 5> offsets{};
    // Each offset adds the previous channel's legend width at 7 pixels per character plus 20; e.g.
    // name T1 makes "[T1]" and the next offset 48.
    for (int c = 1; c < doc.ChannelCount() && c < kRecordChannels; ++c)
        offsets[c] =
            offsets[c - 1] + 7 * static_cast<int>(LegendText(doc.m_channelName[c - 1]).size()) + 20;
    return offsets;
}

int LegendX(const Rect& area, int offset) {
    return area.left + offset + 20;
}

} // namespace qdl::graph
