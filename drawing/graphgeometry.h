// The graph's geometry as plain functions: where the plot lies, where each sample and
// each value lands, the grid rows, the time ticks and every label text and position.
// The painter and the mouse tools share them; none of them paints.
#pragma once

#include "graphstate.h"

#include <QSize>
#include <QString>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace qdl {

class CDataloggerDoc;

namespace graph {

// Margins of the plot area inside the view's client area.
inline constexpr int kPlotLeft = 110;
inline constexpr int kPlotTop = 70;
inline constexpr int kPlotRightMargin = 110;
inline constexpr int kPlotBottomMargin = 130;
// Up to this client width or height the plot keeps a fixed right or bottom edge; a client
// area of this size shows all of that fixed layout (the right axis' scroll bar ends at the
// width, the time scroll bar well above the height).
inline constexpr int kNarrowWidth = 620;
inline constexpr int kLowHeight = 400;
inline constexpr int kNarrowRight = 510;
inline constexpr int kLowBottom = 270;

// A double pixel coordinate taken to an integer pixel: truncated toward zero, clamped to
// the 32-bit range (NaN gives 0) so a wild value can never be undefined behaviour.
// Inline, like ValueToY and SampleX: the lines take them for every point they draw.
inline int Pixel(double v) {
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return std::numeric_limits<int>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// The samples of the current segment the graph shows: 0 without such a segment, and 0
// while the state's time window lies outside the samples (a state not yet reset for this
// dataset), so nothing reads beyond them.
int SegmentSamples(const CDataloggerDoc& doc, const GraphState& g);

// The plot area of a client area of the given size; empty for a tiny view.
Rect PlotArea(int clientWidth, int clientHeight);

// The vertical pixel of value v on an axis whose rows 0 and 10 are lo and hi.
inline double ValueToY(double v, double lo, double hi, const Rect& area) {
    return area.bottom - static_cast<double>(area.bottom - area.top) * (v - lo) / (hi - lo);
}

// Screen grid line j (0..10 from the top): the horizontal grid and the value labels.
int GridLineY(const Rect& area, int j);

// The pixel spacing of the time window and, in full range, the rows of every axis in
// use and the positions of the window's samples (laid out for area).
void MapSamples(GraphState& g, int axisCount, const Rect& area);
// Zoomed paints: the rows from the zoom and the vertical pan, and the positions moved
// proportionally when the plot area changed since they were laid out.
void UpdateZoomedRows(GraphState& g);
void FollowResize(GraphState& g);

// The whole layout for a client area of the given size: the plot rectangle and, with
// samples to show, the rows of every axis and the positions of the samples. Run whenever
// the data, the size, the zoom or the format change; drawing then only reads the state.
// False when the client area has no plot area.
bool LayOutGraph(QSize client, const CDataloggerDoc& doc, GraphState& g);

// X(M): the pixel of window sample M (1-based) with the horizontal pan.
inline double SampleX(const GraphState& g, long long m) {
    return g.m_plotX0 + static_cast<double>(g.m_scrollShift + m - 1) * g.SampleDistance();
}
// M0, the window sample at or just left of the left edge.
long long FirstShownSample(const GraphState& g);
// ML, the last window sample any line or tick considers.
long long LastConsideredSample(const GraphState& g, const Rect& area);

// The smallest P >= 1 with P x dx >= plot width / 8; 0 when dx is not a usable distance.
int TickStep(double dx, int plotWidth);

struct TimeTick {
    long long sample; // window sample number M
    int x;
};
// The ticks M0, M0 + P, ... up to the first one more than 5 pixels right of the plot
// (that one excluded). Callers pick the ticks they draw by x.
std::vector<TimeTick> TimeTicks(const GraphState& g, const Rect& area);

// A sample time text split for a time label: the date line (first n characters) and the
// time line (last n - 1), n being two less than the place of the first ':'. Both empty
// when the text has no such shape.
struct TimeLabel {
    QString date;
    QString time;
};
TimeLabel SplitTimeText(const QString& text);

// Left ends of the two label lines under a tick at x (the usual walk), and of a single
// sample's label at the left edge. Width counts 6 pixels per character.
int TimeLineX(int x, const QString& line);
int DateLineX(int x, const QString& line);
int SingleSampleLineX(int left, const QString& line);

// The pixels a time label's two lines cover under a tick at x (6 pixels a character,
// the lines' outer blanks left aside).
struct LabelSpan {
    int left;
    int right; // one past the last pixel
    bool operator==(const LabelSpan&) const = default;
};
LabelSpan TimeLabelSpan(int x, const TimeLabel& label);
// Space kept free between two neighbouring time labels.
inline constexpr int kLabelGap = 4;
// Which labels of a left-to-right row are drawn: the first, then each one that starts at
// least kLabelGap pixels right of the last drawn one's end. Drawn labels never overlap.
std::vector<bool> LabelsKept(const std::vector<LabelSpan>& spans);

// A row value: "%.3f", or "%.3fk" of v / 1000 from 10000 on.
QString ValueLabel(double v);
// Left end of axis 0's label, right of axis 1's, and the labels' top for grid line j.
int LeftValueLabelX(const Rect& area, const QString& text);
int RightValueLabelX(const Rect& area);
int ValueLabelY(const Rect& area, int j);

// The unit captions of the left and right axis: each channel's unit in use and a blank,
// a temperature unit only once over both.
std::array<QString, 2> UnitCaptions(const CDataloggerDoc& doc);
int RightCaptionX(const Rect& area, const QString& caption);
inline constexpr int kLeftCaptionX = 50;
int CaptionY(const Rect& area);

// "[" + name + "]" and the horizontal offset of each channel's legend text (hidden
// channels keep their place).
QString LegendText(const QString& channelName);
std::array<int, 5> LegendOffsets(const CDataloggerDoc& doc);
int LegendX(const Rect& area, int offset);

} // namespace graph
} // namespace qdl
