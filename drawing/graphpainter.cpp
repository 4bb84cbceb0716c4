#include "graphpainter.h"

#include "dataloggerdoc.h"
#include "graphalarmlimit.h"
#include "graphgeometry.h"
#include "graphlines.h"
#include "graphmarks.h"
#include "graphpixels.h"
#include "graphtexts.h"
#include "qcolour.h"
#include "statistictexts.h"
#include "valuetext.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLine>
#include <QPainter>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <algorithm>
#include <limits>
#include <vector>

namespace qdl::graph {

namespace {

// Value and time labels: Arial, 12 pixels high. The tick spacing counts on Arial's
// narrow digits; a wider face standing in for it is narrowed to the same width, so that
// neighbouring time labels do not cover each other.
const QFont& LabelFont() {
    static const QFont font = [] {
        QFont f;
        f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                       QStringLiteral("Helvetica")});
        f.setStyleHint(QFont::SansSerif);
        f.setPixelSize(12);
        f.setWeight(QFont::Medium);
        // "00:00:00" in Arial at 12 pixels: six digits of 0.556 em and two colons of 0.278.
        constexpr double kArialTimeWidth = 12 * (6 * 0.556 + 2 * 0.278);
        const double width = QFontMetricsF(f).horizontalAdvance(QStringLiteral("00:00:00"));
        if (width > kArialTimeWidth + 0.5)
            f.setStretch(std::clamp(static_cast<int>(100 * kArialTimeWidth / width), 50, 100));
        return f;
    }();
    return font;
}

// Unit captions and legend: Arial Black, 14 pixels high and 7 wide on average, which the
// caption and legend offsets count with. Where Arial Black is missing the heaviest sans
// face stands in, narrowed or widened to the same average width.
const QFont& CaptionFont() {
    static const QFont font = [] {
        QFont f;
        f.setFamilies({QStringLiteral("Arial Black"), QStringLiteral("Arial"),
                       QStringLiteral("Liberation Sans"), QStringLiteral("Helvetica")});
        f.setStyleHint(QFont::SansSerif);
        f.setPixelSize(14);
        f.setWeight(QFont::Black);
        const int average = QFontMetrics(f).averageCharWidth();
        if (average > 0)
            f.setStretch(std::clamp(700 / average, 50, 200));
        return f;
    }();
    return font;
}

// A channel's unit in use, applied to a stored value; the plain units cost nothing.
class UnitOf {
public:
    UnitOf(const CDataloggerDoc& doc, int channel) : m_doc(doc), m_unit(doc.UnitInUse(channel)) {
        m_plain = !CDataloggerDoc::ConvertsUnit(m_unit);
    }
    double operator()(double v) const { return m_plain ? v : m_doc.ConvertUnit(v, m_unit); }

private:
    const CDataloggerDoc& m_doc;
    const QString& m_unit;
    bool m_plain = true;
};

// What one paint needs besides the picture, kept from paint to paint so a paint allocates
// nothing once the buffers have grown to the plot's width. Paints run on one thread each.
struct Scratch {
    std::array<std::vector<LineOp>, 5> ops;
    std::vector<QLine> lines;
    MarkStamp marks;
    StrokeStamp strokes;
    KeptTexts labelTexts;
    KeptTexts captionTexts;
};

Scratch& ThreadScratch();

// The kept texts hold font engines, which must go before the application that made them.
void ForgetKeptTexts() {
    Scratch& scratch = ThreadScratch();
    scratch.labelTexts = {};
    scratch.captionTexts = {};
}

Scratch& ThreadScratch() {
    thread_local Scratch scratch;
    static const bool forgets = [] {
        if (QCoreApplication::instance())
            qAddPostRoutine(ForgetKeptTexts);
        return true;
    }();
    (void)forgets;
    return scratch;
}

class Painter {
public:
    Painter(QPainter& p, QSize client, const CDataloggerDoc& doc, const GraphState& g,
            const QColor& face)
        : m_p(p), m_client(client), m_doc(doc), m_g(g), m_face(face), m_area(g.m_plotRect),
          m_scratch(ThreadScratch()) {}

    void Paint();

private:
    // The plot area's pixels, which the grid, lines and limits are cut to.
    QRect PlotPixels() const {
        return QRect(QPoint(m_area.left, m_area.top), QPoint(m_area.right - 1, m_area.bottom - 1));
    }
    StrokeStamp& GridStamp();
    void HorizontalGrid();
    void VerticalGrid();
    void DataLines();
    void ChannelLines(int ch, const std::vector<LineOp>& ops);
    void AlarmLines();
    void Margins();
    void Frame();
    void TimeLabels();
    void TimeLabel(int x, const graph::TimeLabel& label, bool single);
    void ValueLabels();
    void CaptionsAndLegend();
    // Text with its cell's top-left corner at (x, y), as the labels are placed.
    void TextAt(int x, int y, const QString& text) { m_texts->Draw(m_p, x, y, text, m_keptTexts); }
    double Row(int ch, long long m) const { return m_rows[(m - 1) * m_doc.ChannelCount() + ch]; }

    QPainter& m_p;
    QSize m_client;
    const CDataloggerDoc& m_doc;
    const GraphState& m_g;
    QColor m_face;
    const Rect& m_area;
    Scratch& m_scratch;
    bool m_callerClips = false;
    KeptTexts* m_texts = nullptr;  // those of the painter's font
    bool m_keptTexts = false;      // drawn from kept glyphs: an image that takes stamps
    const float* m_rows = nullptr; // window sample 1
    int m_samples = 0;
    // Per channel, the x of the last point mark of each line operation, so marks that
    // fall on one pixel column are drawn once. Cleared for every paint so that a paint
    // depends only on the dataset and the graph state.
    std::array<int, 5> m_sampleMarkX{};
    std::array<int, 5> m_segmentMarkX{};
};

void Painter::Paint() {
    m_p.save();
    m_callerClips = m_p.hasClipping();
    m_p.setRenderHint(QPainter::Antialiasing, false);
    m_p.setBackgroundMode(Qt::TransparentMode);
    // A document without a dataset has no graph colours either: only the face.
    if (m_doc.m_segments.empty()) {
        m_p.fillRect(QRect(QPoint(0, 0), m_client), m_face);
        m_p.restore();
        return;
    }
    Margins();
    const QRect plot(QPoint(m_area.left, m_area.top), QPoint(m_area.right - 1, m_area.bottom - 1));
    m_p.fillRect(plot, ToQColor(m_doc.m_backgroundColour));
    // Grid, lines and limits stay inside the plot area, whatever their values.
    m_p.save();
    m_p.setClipRect(plot, Qt::IntersectClip);
    HorizontalGrid();
    m_samples = SegmentSamples(m_doc, m_g);
    if (m_samples > 0) {
        m_rows = m_doc.m_values.data() +
                 static_cast<std::size_t>(m_g.m_firstSample - 1) * m_doc.ChannelCount();
        if (m_samples >= 2) {
            VerticalGrid();
            DataLines();
        }
        AlarmLines();
    }
    m_p.restore();
    if (m_samples > 0) {
        Frame();
        // Labels and captions: black on an opaque white cell.
        m_p.setBackgroundMode(Qt::OpaqueMode);
        m_p.setBackground(Qt::white);
        m_keptTexts = StampableImage(m_p, m_callerClips) != nullptr;
        m_p.setFont(LabelFont());
        m_texts = &m_scratch.labelTexts;
        m_p.setPen(Qt::black);
        TimeLabels();
        ValueLabels();
        m_p.setFont(CaptionFont());
        m_texts = &m_scratch.captionTexts;
        CaptionsAndLegend();
    }
    m_p.restore();
}

StrokeStamp& Painter::GridStamp() {
    StrokeStamp& grid = m_scratch.strokes;
    grid.Begin(m_p, PlotPixels(), m_callerClips);
    grid.SetColour(ToQColor(m_doc.m_gridColour));
    m_p.setPen(QPen(ToQColor(m_doc.m_gridColour), 1, Qt::DotLine));
    return grid;
}

void Painter::HorizontalGrid() {
    if (!m_doc.m_showHorizontalAxis)
        return;
    StrokeStamp& grid = GridStamp();
    for (int j = 0; j <= 10; ++j) {
        const int y = GridLineY(m_area, j);
        if (!grid.Dotted(QPoint(m_area.left, y), QPoint(m_area.right, y)))
            m_p.drawLine(m_area.left, y, m_area.right, y);
    }
}

void Painter::VerticalGrid() {
    StrokeStamp& grid = GridStamp();
    for (const TimeTick& t : TimeTicks(m_g, m_area)) {
        if (t.x < m_area.left)
            continue;
        if (!m_doc.m_showVerticalAxis || t.x > m_area.right)
            break;
        if (!grid.Dotted(QPoint(t.x, m_area.top), QPoint(t.x, m_area.bottom)))
            m_p.drawLine(t.x, m_area.top, t.x, m_area.bottom);
    }
}

void Painter::DataLines() {
    std::array<bool, 5> shown{};
    for (int c = 0; c < m_doc.ChannelCount() && c < kRecordChannels; ++c)
        shown[c] = m_doc.m_showDataLine[c] != 0;
    std::array<std::vector<LineOp>, 5>& ops = m_scratch.ops;
    for (auto& o : ops)
        o.clear();
    CollectLines(MakeLineWalk(m_g, m_area), {m_rows, m_doc.ChannelCount()}, shown, ops);
    m_sampleMarkX.fill(std::numeric_limits<int>::min());
    m_segmentMarkX.fill(std::numeric_limits<int>::min());
    for (int c = 0; c < kRecordChannels; ++c)
        if (!ops[c].empty())
            ChannelLines(c, ops[c]);
}

void Painter::ChannelLines(int ch, const std::vector<LineOp>& ops) {
    const int axis = m_doc.m_axisOf[ch] ? 1 : 0;
    const double lo = m_g.m_tickValue[axis][0];
    const double hi = m_g.m_tickValue[axis][10];
    const UnitOf unit(m_doc, ch);
    const bool mark = m_doc.m_markPoints[ch] != 0;
    // A reading shown "OL" is no value to scale: it sits on the plot's top edge. Only
    // the illuminance channels have such readings.
    const ValueText text(m_doc, ch);
    const bool overloads = text.CanOverload();
    // Consecutive operations share their ends, so the last end's pixel is kept.
    long long cachedM = std::numeric_limits<long long>::min();
    QPoint cached;
    auto at = [&](long long m) {
        if (m != cachedM) {
            const double v = Row(ch, m);
            cached = QPoint(Pixel(SampleX(m_g, m)), overloads && text.IsOverload(v)
                                                        ? m_area.top
                                                        : Pixel(ValueToY(unit(v), lo, hi, m_area)));
            cachedM = m;
        }
        return cached;
    };

    // One channel is one colour, so its strokes and marks can be drawn in batches, and a
    // mark stamped before the strokes that cross it looks the same as one drawn after.
    // Upright and level strokes are stamped too; the painter draws the slanted ones.
    std::vector<QLine>& lines = m_scratch.lines;
    lines.clear();
    MarkStamp& marks = m_scratch.marks;
    StrokeStamp& strokes = m_scratch.strokes;
    const QColor colour = ToQColor(m_doc.m_channelColour[ch]);
    const QRect plot = PlotPixels();
    strokes.Begin(m_p, plot, m_callerClips);
    strokes.SetColour(colour);
    if (mark) {
        marks.Begin(m_p, plot, m_callerClips);
        marks.SetColour(colour);
    }
    // A mark on the point the last one went to is the same pixels again: one operation's
    // end is mostly the next one's start.
    QPoint lastMark(std::numeric_limits<int>::min(), std::numeric_limits<int>::min());
    bool lastSegment = false;
    auto stamp = [&](QPoint p, bool segment) {
        if (p == lastMark && segment == lastSegment)
            return;
        lastMark = p;
        lastSegment = segment;
        if (segment)
            marks.Segment(p);
        else
            marks.Circle(p);
    };
    // The thinned operations' extremes lie far apart in the rows, long since left by the
    // pass that found them: fetched a few operations ahead.
    constexpr std::size_t kAhead = 8;
    const std::size_t channels = static_cast<std::size_t>(m_doc.ChannelCount());
    for (std::size_t i = 0; i < ops.size(); ++i) {
        const LineOp& op = ops[i];
        if (i + kAhead < ops.size())
            __builtin_prefetch(m_rows + static_cast<std::size_t>(ops[i + kAhead].b - 1) * channels +
                               static_cast<std::size_t>(ch));
        const QPoint a = at(op.a);
        const QPoint b = at(op.b);
        if (LineHidden(a.x(), a.y(), b.x(), b.y(), m_area))
            continue;
        if (!strokes.Stroke(a, b))
            lines.push_back(QLine(a, b));
        if (!mark)
            continue;
        int& last = op.segment ? m_segmentMarkX[ch] : m_sampleMarkX[ch];
        if (a.x() == last)
            continue;
        last = a.x();
        stamp(a, op.segment);
        stamp(b, op.segment);
    }
    m_p.setPen(QPen(colour, 1, Qt::SolidLine));
    m_p.drawLines(lines.data(), static_cast<int>(lines.size()));
    if (mark)
        marks.Finish(m_p, colour);
}

void Painter::AlarmLines() {
    for (int ch = 0; ch < m_doc.ChannelCount() && ch < kRecordChannels; ++ch) {
        const int axis = m_doc.m_axisOf[ch] ? 1 : 0;
        m_p.setPen(QPen(ToQColor(m_doc.m_channelColour[ch]), 2, Qt::DashDotLine, Qt::SquareCap));
        for (const bool high : {true, false}) {
            if ((high ? m_doc.m_showHighAlarmLine[ch] : m_doc.m_showLowAlarmLine[ch]) != 1)
                continue;
            // The limit is set in the unit the channel is shown in, like the rows; one
            // outside the rows falls outside the clip.
            const int y = Pixel(ValueToY(AlarmLimit(m_doc, ch, high), m_g.m_tickValue[axis][0],
                                         m_g.m_tickValue[axis][10], m_area));
            m_p.drawLine(m_area.left, y, m_area.right, y);
        }
    }
}

void Painter::Margins() {
    const int w = m_client.width(), h = m_client.height();
    const Rect& a = m_area;
    m_p.fillRect(QRect(0, 0, a.left, h), m_face);
    m_p.fillRect(QRect(a.right, 0, w - a.right, h), m_face);
    m_p.fillRect(QRect(0, 0, w, a.top), m_face);
    m_p.fillRect(QRect(0, a.bottom, w, h - a.bottom), m_face);
}

void Painter::Frame() {
    const Rect& a = m_area;
    m_p.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    StrokeStamp& frame = m_scratch.strokes;
    frame.Begin(m_p, QRect(QPoint(0, 0), m_client), m_callerClips);
    frame.SetColour(Qt::black);
    auto line = [&](int x1, int y1, int x2, int y2) {
        if (!frame.Stroke(QPoint(x1, y1), QPoint(x2, y2)))
            m_p.drawLine(x1, y1, x2, y2);
    };
    line(a.left, a.top, a.right, a.top);
    line(a.right, a.top, a.right, a.bottom);
    line(a.right, a.bottom, a.left, a.bottom);
    line(a.left, a.bottom, a.left, a.top);
    // Three outer lines; none above the plot.
    line(a.left - 3, a.top, a.left - 3, a.bottom);
    line(a.right + 3, a.top, a.right + 3, a.bottom);
    line(a.left, a.bottom + 3, a.right, a.bottom + 3);
}

void Painter::TimeLabel(int x, const graph::TimeLabel& label, bool single) {
    if (single) {
        TextAt(SingleSampleLineX(x, label.time), m_area.bottom + 8, label.time);
        TextAt(SingleSampleLineX(x, label.date), m_area.bottom + 20, label.date);
    } else {
        TextAt(TimeLineX(x, label.time), m_area.bottom + 8, label.time);
        TextAt(DateLineX(x, label.date), m_area.bottom + 20, label.date);
    }
}

void Painter::TimeLabels() {
    auto labelOf = [&](long long g) {
        return SplitTimeText(SampleTimeText(m_doc, static_cast<std::uint64_t>(g)));
    };
    auto tick = [&](int x) { m_p.drawLine(x, m_area.bottom + 3, x, m_area.bottom + 8); };
    if (m_samples == 1) {
        tick(m_area.left);
        TimeLabel(m_area.left, labelOf(m_g.m_firstSample - 1), true);
        return;
    }
    struct Labelled {
        int x;
        graph::TimeLabel label;
        int span; // index into spans; -1 for a tick without a time
    };
    std::vector<Labelled> ticks;
    std::vector<LabelSpan> spans;
    for (const TimeTick& t : TimeTicks(m_g, m_area)) {
        if (t.x < m_area.left - 5)
            continue;
        const long long g = t.sample + m_g.m_firstSample - 2;
        // Only samples of the time window have a time here: left of it there is none, and
        // right of it lies the next segment, whose time would mislabel this one's axis.
        if (g >= 0 && g < static_cast<long long>(m_g.m_lastSample)) {
            ticks.push_back({t.x, labelOf(g), static_cast<int>(spans.size())});
            spans.push_back(TimeLabelSpan(t.x, ticks.back().label));
        } else {
            ticks.push_back({t.x, {}, -1});
        }
    }
    // Every tick is drawn; a label that would run into the one before it is left out.
    const std::vector<bool> kept = LabelsKept(spans);
    for (const Labelled& t : ticks) {
        tick(t.x);
        if (t.span >= 0 && kept[static_cast<std::size_t>(t.span)])
            TimeLabel(t.x, t.label, false);
    }
}

void Painter::ValueLabels() {
    const Rect& a = m_area;
    const int axes = m_doc.AxisCount() == 2 ? 2 : 1;
    for (int j = 0; j <= 10; ++j) {
        const int y = GridLineY(a, j);
        m_p.drawLine(a.left - 8, y, a.left - 3, y);
        m_p.drawLine(a.right + 8, y, a.right + 3, y);
        for (int axis = 0; axis < axes; ++axis) {
            const QString text = ValueLabel(m_g.m_tickValue[axis][10 - j]);
            const int x = axis == 0 ? LeftValueLabelX(a, text) : RightValueLabelX(a);
            TextAt(x, ValueLabelY(a, j), text);
        }
    }
}

void Painter::CaptionsAndLegend() {
    const std::array<QString, 2> captions = UnitCaptions(m_doc);
    m_p.setPen(Qt::black);
    m_p.setBackground(Qt::white);
    TextAt(kLeftCaptionX, CaptionY(m_area), captions[0]);
    TextAt(RightCaptionX(m_area, captions[1]), CaptionY(m_area), captions[1]);
    const std::array<int, 5> offsets = LegendOffsets(m_doc);
    m_p.setBackground(ToQColor(m_doc.m_backgroundColour));
    for (int ch = 0; ch < m_doc.ChannelCount() && ch < kRecordChannels; ++ch) {
        if (m_doc.m_showDataLine[ch] != 1)
            continue;
        m_p.setPen(ToQColor(m_doc.m_channelColour[ch]));
        TextAt(LegendX(m_area, offsets[ch]), CaptionY(m_area), LegendText(m_doc.m_channelName[ch]));
    }
}

} // namespace

QColor ButtonFaceColour() {
    return QGuiApplication::palette().color(QPalette::Button);
}

void DrawGraph(QPainter& painter, QSize client, const CDataloggerDoc& doc, const GraphState& state,
               const QColor& buttonFace) {
    if (state.m_plotRect.IsEmpty())
        return;
    Painter(painter, client, doc, state, buttonFace).Paint();
}

bool PaintGraph(QPainter& painter, QSize client, const CDataloggerDoc& doc, GraphState& state,
                const QColor& buttonFace) {
    if (!LayOutGraph(client, doc, state))
        return false;
    DrawGraph(painter, client, doc, state, buttonFace);
    return true;
}

} // namespace qdl::graph
