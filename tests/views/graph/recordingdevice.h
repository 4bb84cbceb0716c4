// A paint device that records what the graph painter draws: lines with their pens,
// texts with their cell corners, points and filled rectangles. Tests read positions and
// texts from it without depending on the machine's fonts.
#pragma once

#include <QFontMetrics>
#include <QLine>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QTextItem>
#include <vector>

namespace qdl::testing {

// A line together with the pen that was current when it was drawn.
struct RecordedLine {
    QLine line;
    QPen pen;
};
struct RecordedText {
    QString text;
    QPoint cell; // top-left corner of the text's cell
    QColor colour;
};

// Collects the painter's lines, points and texts into the public vectors below. It claims every
// feature so the painter hands them straight to these overrides. Pixmaps and rectangles are
// accepted but not recorded.
class RecordingEngine : public QPaintEngine {
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    // The draw calls receive no pen or font, so the latest ones are kept here from each state
    // change.
    void updateState(const QPaintEngineState& s) override {
        if (s.state() & DirtyPen)
            m_pen = s.pen();
        if (s.state() & DirtyFont)
            m_font = s.font();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    Type type() const override { return QPaintEngine::User; }
    void drawLines(const QLine* lines, int count) override {
        for (int i = 0; i < count; ++i)
            this->lines.push_back({lines[i], m_pen});
    }
    void drawLines(const QLineF* lines, int count) override {
        // Float lines and points are rounded to whole pixels so tests can compare them with
        // integer positions.
        for (int i = 0; i < count; ++i)
            this->lines.push_back({lines[i].toLine(), m_pen});
    }
    void drawPoints(const QPoint* points, int count) override {
        for (int i = 0; i < count; ++i)
            this->points.push_back(points[i]);
    }
    void drawPoints(const QPointF* points, int count) override {
        for (int i = 0; i < count; ++i)
            this->points.push_back(points[i].toPoint());
    }
    void drawRects(const QRect*, int) override {}
    void drawRects(const QRectF*, int) override {}
    // The painter passes the text's baseline origin. Subtracting the tracked font's ascent gives
    // the top of the text's cell.
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        const int ascent = QFontMetrics(m_font).ascent();
        texts.push_back(
            {item.text(), QPoint(qRound(p.x()), qRound(p.y()) - ascent), m_pen.color()});
    }

    std::vector<RecordedLine> lines;
    std::vector<QPoint> points;
    std::vector<RecordedText> texts;

private:
    QPen m_pen;
    QFont m_font;
};

// Reports a fixed size and screen metrics, and hands out the recording engine to whatever painter
// begins on it.
class RecordingDevice : public QPaintDevice {
public:
    explicit RecordingDevice(QSize size) : m_size(size) {}
    // The engine is mutable because paintEngine() is const but must return a writable engine.
    QPaintEngine* paintEngine() const override { return &m_engine; }
    RecordingEngine& Engine() { return m_engine; }

protected:
    // Fixed 96 dpi, 32-bit depth and a pixel ratio of 1 make the painter's layout the same on
    // every machine.
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(m);
        }
    }

private:
    QSize m_size;
    mutable RecordingEngine m_engine;
};

} // namespace qdl::testing
