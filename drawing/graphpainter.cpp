#include "graphpainter.h"

#include "dataloggerdoc.h"
#include "graphalarmlimit.h"
#include "graphgeometry.h"
#include "graphlines.h"
#include "qcolour.h"
#include "statistictexts.h"
#include "valuetext.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLine>
#include <QPainter>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QVector>
#include <algorithm>
#include <limits>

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

// Text with its cell's top-left corner at (x, y), as the labels are placed.
void TextAt(QPainter& p, int x, int y, const QString& text) {
    if (!text.isEmpty())
        p.drawText(QPoint(x, y + QFontMetrics(p.font()).ascent()), text);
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

class Painter {
public:
    Painter(QPainter& p, QSize client, const CDataloggerDoc& doc, GraphState& g, const QColor& face)
        : m_p(p), m_client(client), m_doc(doc), m_g(g), m_face(face), m_area(g.m_plotRect) {}

    void Paint();

private:
    void HorizontalGrid();
    void VerticalGrid();
    void DataLines();
    void ChannelLines(int ch, const std::vector<LineOp>& ops);
    void AlarmLines();
    void Margins();
    void Frame();
    void TimeLabels();
    void TimeLabel(int x, long long globalIndex, bool single);
    void ValueLabels();
    void CaptionsAndLegend();
    double Row(int ch, long long m) const { return m_rows[(m - 1) * m_doc.ChannelCount() + ch]; }

    QPainter& m_p;
    QSize m_client;
    const CDataloggerDoc& m_doc;
    GraphState& m_g;
    QColor m_face;
    const Rect& m_area;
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
    m_p.setRenderHint(QPainter::Antialiasing, false);
    m_p.setBackgroundMode(Qt::TransparentMode);
    m_p.fillRect(QRect(QPoint(0, 0), m_client), m_face);
    m_p.fillRect(
        QRect(QPoint(m_area.left, m_area.top), QPoint(m_area.right - 1, m_area.bottom - 1)),
        ToQColor(m_doc.m_backgroundColour));
    HorizontalGrid();
    m_samples = SegmentSamples(m_doc, m_g);
    if (m_samples > 0) {
        m_rows = m_doc.m_values.data() +
                 static_cast<std::size_t>(m_g.m_firstSample - 1) * m_doc.ChannelCount();
        MapSamples(m_g, m_doc.m_axisCount, m_area);
        if (!m_g.m_fullRange) {
            UpdateZoomedRows(m_g);
            FollowResize(m_g);
        }
        if (m_samples >= 2) {
            VerticalGrid();
            DataLines();
        }
        AlarmLines();
        m_g.m_layoutRect = m_area;
        Margins();
        Frame();
        // Labels and captions: black on an opaque white cell.
        m_p.setBackgroundMode(Qt::OpaqueMode);
        m_p.setBackground(Qt::white);
        m_p.setFont(LabelFont());
        m_p.setPen(Qt::black);
        TimeLabels();
        ValueLabels();
        m_p.setFont(CaptionFont());
        CaptionsAndLegend();
    }
    m_p.restore();
}

void Painter::HorizontalGrid() {
    if (!m_doc.m_showHorizontalAxis)
        return;
    m_p.setPen(QPen(ToQColor(m_doc.m_gridColour), 1, Qt::DotLine));
    for (int j = 0; j <= 10; ++j) {
        const int y = GridLineY(m_area, j);
        m_p.drawLine(m_area.left, y, m_area.right, y);
    }
}

void Painter::VerticalGrid() {
    m_p.setPen(QPen(ToQColor(m_doc.m_gridColour), 1, Qt::DotLine));
    for (const TimeTick& t : TimeTicks(m_g, m_area)) {
        if (t.x < m_area.left)
            continue;
        if (!m_doc.m_showVerticalAxis || t.x > m_area.right)
            break;
        m_p.drawLine(t.x, m_area.top, t.x, m_area.bottom);
    }
}

void Painter::DataLines() {
    std::array<bool, 5> shown{};
    for (int c = 0; c < m_doc.ChannelCount() && c < kRecordChannels; ++c)
        shown[c] = m_doc.m_showDataLine[c] != 0;
    std::array<std::vector<LineOp>, 5> ops;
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
    // A reading shown "OL" is no value to scale: it sits on the plot's top edge.
    const ValueText text(m_doc, ch);
    auto y = [&](long long m) {
        const double v = Row(ch, m);
        return text.IsOverload(v) ? m_area.top : Pixel(ValueToY(unit(v), lo, hi, m_area));
    };
    auto x = [&](long long m) { return Pixel(SampleX(m_g, m)); };

    // One channel is one colour, so its strokes and marks can be drawn in batches.
    QVector<QLine> lines;
    QVector<QRect> dots;
    QVector<QPoint> pixels;
    lines.reserve(static_cast<qsizetype>(ops.size()));
    for (const LineOp& op : ops) {
        const int x1 = x(op.a), y1 = y(op.a), x2 = x(op.b), y2 = y(op.b);
        if (LineHidden(x1, y1, x2, y2, m_area))
            continue;
        lines.append(QLine(x1, y1, x2, y2));
        if (!mark)
            continue;
        int& last = op.segment ? m_segmentMarkX[ch] : m_sampleMarkX[ch];
        if (x1 == last)
            continue;
        last = x1;
        for (const QPoint end : {QPoint(x1, y1), QPoint(x2, y2)}) {
            if (op.segment) {
                for (int dx = -1; dx <= 1; ++dx) {
                    pixels.append(end + QPoint(dx, -1));
                    pixels.append(end + QPoint(dx, 1));
                }
            } else {
                // A filled circle four pixels across: two crossing bars.
                dots.append(QRect(end.x() - 1, end.y() - 2, 2, 4));
                dots.append(QRect(end.x() - 2, end.y() - 1, 4, 2));
            }
        }
    }
    const QColor colour = ToQColor(m_doc.m_channelColour[ch]);
    m_p.setPen(QPen(colour, 1, Qt::SolidLine));
    m_p.drawLines(lines);
    m_p.drawPoints(pixels.constData(), static_cast<int>(pixels.size()));
    m_p.setPen(Qt::NoPen);
    m_p.setBrush(colour);
    m_p.drawRects(dots);
    m_p.setBrush(Qt::NoBrush);
}

void Painter::AlarmLines() {
    for (int ch = 0; ch < m_doc.ChannelCount() && ch < kRecordChannels; ++ch) {
        const int axis = m_doc.m_axisOf[ch] ? 1 : 0;
        const UnitOf unit(m_doc, ch);
        m_p.setPen(QPen(ToQColor(m_doc.m_channelColour[ch]), 2, Qt::DashDotLine, Qt::SquareCap));
        for (const bool high : {true, false}) {
            if ((high ? m_doc.m_showHighAlarmLine[ch] : m_doc.m_showLowAlarmLine[ch]) != 1)
                continue;
            // A limit outside the rows lands in the margin, which is painted over next.
            const int y =
                Pixel(ValueToY(unit(AlarmLimit(m_doc, ch, high)), m_g.m_tickValue[axis][0],
                               m_g.m_tickValue[axis][10], m_area));
            m_p.drawLine(m_area.left, y, m_area.right, y);
        }
    }
}

void Painter::Margins() {
    // Whatever a line drew outside the plot area disappears here.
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
    m_p.drawLine(a.left, a.top, a.right, a.top);
    m_p.drawLine(a.right, a.top, a.right, a.bottom);
    m_p.drawLine(a.right, a.bottom, a.left, a.bottom);
    m_p.drawLine(a.left, a.bottom, a.left, a.top);
    // Three outer lines; none above the plot.
    m_p.drawLine(a.left - 3, a.top, a.left - 3, a.bottom);
    m_p.drawLine(a.right + 3, a.top, a.right + 3, a.bottom);
    m_p.drawLine(a.left, a.bottom + 3, a.right, a.bottom + 3);
}

void Painter::TimeLabel(int x, long long globalIndex, bool single) {
    const graph::TimeLabel label =
        SplitTimeText(SampleTimeText(m_doc, static_cast<std::uint64_t>(globalIndex)));
    m_p.drawLine(x, m_area.bottom + 3, x, m_area.bottom + 8);
    if (single) {
        TextAt(m_p, SingleSampleLineX(x, label.time), m_area.bottom + 8, label.time);
        TextAt(m_p, SingleSampleLineX(x, label.date), m_area.bottom + 20, label.date);
    } else {
        TextAt(m_p, TimeLineX(x, label.time), m_area.bottom + 8, label.time);
        TextAt(m_p, DateLineX(x, label.date), m_area.bottom + 20, label.date);
    }
}

void Painter::TimeLabels() {
    if (m_samples == 1) {
        TimeLabel(m_area.left, m_g.m_firstSample - 1, true);
        return;
    }
    for (const TimeTick& t : TimeTicks(m_g, m_area)) {
        if (t.x < m_area.left - 5)
            continue;
        const long long g = t.sample + m_g.m_firstSample - 2;
        // Only samples of the time window have a time here: left of it there is none, and
        // right of it lies the next segment, whose time would mislabel this one's axis.
        if (g >= 0 && g < static_cast<long long>(m_g.m_lastSample))
            TimeLabel(t.x, g, false);
        else
            m_p.drawLine(t.x, m_area.bottom + 3, t.x, m_area.bottom + 8);
    }
}

void Painter::ValueLabels() {
    const Rect& a = m_area;
    const int axes = m_doc.m_axisCount == 2 ? 2 : 1;
    for (int j = 0; j <= 10; ++j) {
        const int y = GridLineY(a, j);
        m_p.drawLine(a.left - 8, y, a.left - 3, y);
        m_p.drawLine(a.right + 8, y, a.right + 3, y);
        for (int axis = 0; axis < axes; ++axis) {
            const QString text = ValueLabel(m_g.m_tickValue[axis][10 - j]);
            const int x = axis == 0 ? LeftValueLabelX(a, text) : RightValueLabelX(a);
            TextAt(m_p, x, ValueLabelY(a, j), text);
        }
    }
}

void Painter::CaptionsAndLegend() {
    const std::array<QString, 2> captions = UnitCaptions(m_doc);
    m_p.setPen(Qt::black);
    m_p.setBackground(Qt::white);
    TextAt(m_p, kLeftCaptionX, CaptionY(m_area), captions[0]);
    TextAt(m_p, RightCaptionX(m_area, captions[1]), CaptionY(m_area), captions[1]);
    const std::array<int, 5> offsets = LegendOffsets(m_doc);
    m_p.setBackground(ToQColor(m_doc.m_backgroundColour));
    for (int ch = 0; ch < m_doc.ChannelCount() && ch < kRecordChannels; ++ch) {
        if (m_doc.m_showDataLine[ch] != 1)
            continue;
        m_p.setPen(ToQColor(m_doc.m_channelColour[ch]));
        TextAt(m_p, LegendX(m_area, offsets[ch]), CaptionY(m_area),
               LegendText(m_doc.m_channelName[ch]));
    }
}

} // namespace

QColor ButtonFaceColour() {
    return QGuiApplication::palette().color(QPalette::Button);
}

bool PaintGraph(QPainter& painter, QSize client, const CDataloggerDoc& doc, GraphState& state,
                const QColor& buttonFace) {
    const Rect area = PlotArea(client.width(), client.height());
    state.m_plotRect = area;
    if (area.IsEmpty())
        return false;
    Painter(painter, client, doc, state, buttonFace).Paint();
    return true;
}

} // namespace qdl::graph
