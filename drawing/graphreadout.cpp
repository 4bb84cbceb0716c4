/*
 * Turns a mouse position over the graph into the read-out. NearestSampleAt picks the sample under
 * x. NearestChannel then compares each channel's SampleY at that sample with y, CrossInReach
 * decides whether the crosshair shows, and MakeReadoutTexts builds the window's texts.
 * DrawCrosshair inverts one row and one column of the cached picture against the background colour
 * and leaves the crossing pixel as it was.
 */
#include "graphreadout.h"

#include "dataloggerdoc.h"
#include "graphgeometry.h"
#include "statistictexts.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace qdl::graph {

namespace {

// The x of the sample with global index g (0-based), as the lines draw it.
double PixelOf(const GraphState& g, long long sample) {
    // The window's first sample (global m_firstSample - 1) becomes 1 and the next becomes 2: the
    // two samples whose pixels m_plotX0 and m_plotX1 hold.
    return SampleX(g, sample - g.m_firstSample + 2);
}

// Rounds toward zero. NaN gives 0, and values beyond ±4e18 are held there so the cast stays inside
// long long.
long long Truncate(double v) {
    constexpr double kFar = 4.0e18;
    if (std::isnan(v))
        return 0;
    return static_cast<long long>(std::clamp(v, -kFar, kFar));
}

} // namespace

NearestSample NearestSampleAt(const CDataloggerDoc& doc, const GraphState& g, int x) {
    const auto segment = g.m_segment;
    const long long base = static_cast<long long>(doc.SegmentFirst(segment));
    const long long segmentLast = base + doc.m_segments[segment].sampleCount - 1;
    const long long windowFirst = g.m_firstSample - 1;
    const double dx = g.SampleDistance();
    // A zero, negative or NaN sample distance cannot place x, so the window's first sample is
    // taken.
    if (!(dx > 0))
        return {windowFirst, PixelOf(g, windowFirst)};

    // Counts sample distances from the window's first pixel, less the horizontal pan. With
    // m_plotX0 100, dx 4, m_firstSample 11, no pan and x 110, 2.5 + 10 = 12.5 truncates to sample
    // 12.
    long long s = Truncate((x - g.m_plotX0) / dx + g.m_firstSample - 1 - g.m_scrollShift);
    double xs = PixelOf(g, s);
    // Only a point more than half a distance past the sample moves on, so exactly half way keeps
    // the earlier one; at the window's last sample (0-based m_lastSample - 1) the index stays.
    if (x - xs > dx / 2) {
        xs += dx;
        if (s != g.m_lastSample - 1)
            ++s;
    }
    // Held at the segment's last sample, with its pixel taken again from the index.
    if (s >= segmentLast) {
        s = segmentLast;
        xs = PixelOf(g, s);
    }
    // Panned to the start, the plot's left edge lies before the first sample; reading
    // there would take a sample of another segment or none at all.
    if (s < windowFirst) {
        s = windowFirst;
        xs = PixelOf(g, s);
    }
    return {s, xs};
}

double SampleY(const CDataloggerDoc& doc, const GraphState& g, long long sample, int channel) {
    // A nonzero m_axisOf entry puts the channel on the second axis; the converted value is placed
    // between that axis's bottom and top rows.
    const int axis = doc.m_axisOf[channel] ? 1 : 0;
    const double v = doc.ConvertUnit(doc.Value(static_cast<std::size_t>(sample), channel),
                                     doc.UnitInUse(channel));
    return ValueToY(v, g.m_tickValue[axis][0], g.m_tickValue[axis][10], g.m_plotRect);
}

int NearestChannel(const CDataloggerDoc& doc, const GraphState& g, long long sample, int y) {
    int best = 0;
    double bestDistance = 0;
    for (int c = 0; c < doc.ChannelCount() && c < kRecordChannels; ++c) {
        const double d = std::fabs(SampleY(doc, g, sample, c) - y);
        // Channel 0 seeds the search and only a strictly smaller distance replaces it; with no
        // channels the result is 0.
        if (c == 0 || d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}

bool CrossInReach(double xs, double y, const Rect& area) {
    return area.top - 5 <= y && y <= area.bottom + 5 && area.left - 5 <= xs && xs <= area.right + 5;
}

ReadoutTexts MakeReadoutTexts(const CDataloggerDoc& doc, long long sample, int channel) {
    const auto g = static_cast<std::uint64_t>(sample);
    // Numbers count from 1 within the sample's segment.
    const std::uint64_t base = doc.SegmentFirst(doc.SegmentOf(g));
    const QString& unit = doc.UnitInUse(channel);
    // Global sample 1005 in a segment whose first is 1000 gives the number " 6".
    return {u' ' + doc.m_channelName[channel], SampleTimeText(doc, g),
            QString::asprintf(" %d", static_cast<int>(g - base + 1)),
            u' ' + doc.FormatValue(doc.Value(g, channel), unit) + unit};
}

void DrawCrosshair(QPainter& p, const QImage& base, int x, int y, const Rect& area,
                   QRgb background) {
    const QRect bounds = base.rect();
    const QRgb mask = background & 0x00FFFFFF;
    // ~(~background ^ pixel) is background ^ pixel.
    auto invert = [&](const QImage& strip) {
        // RGB32 lets each scan line be read as 32-bit QRgb words whatever base's format; the XOR
        // flips the background's colour bits and alpha is forced opaque.
        QImage out = strip.convertToFormat(QImage::Format_RGB32);
        for (int row = 0; row < out.height(); ++row) {
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(row));
            for (int col = 0; col < out.width(); ++col)
                line[col] = 0xFF000000 | ((line[col] ^ mask) & 0x00FFFFFF);
        }
        return out;
    };
    // A row or column falling outside the image cuts to an empty rectangle, and that strip is not
    // drawn.
    const QRect rowRect = QRect(QPoint(area.left, y), QPoint(area.right - 1, y)) & bounds;
    const QRect columnRect = QRect(QPoint(x, area.top), QPoint(x, area.bottom - 1)) & bounds;
    QImage row = rowRect.isEmpty() ? QImage() : invert(base.copy(rowRect));
    QImage column = columnRect.isEmpty() ? QImage() : invert(base.copy(columnRect));
    // The crossing pixel is inverted twice: the picture's own colour.
    if (!row.isNull() && !column.isNull() && rowRect.contains(x, y) && columnRect.contains(x, y)) {
        row.setPixel(x - rowRect.left(), 0, base.pixel(x, y));
        column.setPixel(0, y - columnRect.top(), base.pixel(x, y));
    }
    if (!row.isNull())
        p.drawImage(rowRect.topLeft(), row);
    if (!column.isNull())
        p.drawImage(columnRect.topLeft(), column);
}

} // namespace qdl::graph
