// The read-out tool's arithmetic: the sample and channel nearest the mouse, the four texts
// of the read-out window, and the crosshair drawn over the graph's cached picture.
#pragma once

#include "graphstate.h"

#include <QImage>
#include <QString>
#include <cstdint>

class QPainter;

namespace qdl {

class CDataloggerDoc;

namespace graph {

struct NearestSample {
    long long g = 0; // global sample index
    double xs = 0;   // its pixel
};

// The sample nearest a mouse x (already inside the plot area): half way between two
// samples picks the earlier one; never beyond the current segment's last sample nor
// before the time window's first.
NearestSample NearestSampleAt(const CDataloggerDoc& doc, const GraphState& g, int x);

// The vertical pixel of sample g of a channel with the rows in force.
double SampleY(const CDataloggerDoc& doc, const GraphState& g, long long sample, int channel);

// The channel whose point of sample g is nearest the mouse y; the first of equals wins.
int NearestChannel(const CDataloggerDoc& doc, const GraphState& g, long long sample, int y);

// Whether a crosshair at (xs, y) is close enough to the plot to be shown.
bool CrossInReach(double xs, double y, const Rect& area);

struct ReadoutTexts {
    QString channel;
    QString time;
    QString number;
    QString value;
};
ReadoutTexts MakeReadoutTexts(const CDataloggerDoc& doc, long long sample, int channel);

// The reversible crosshair's picture over base: a row from left to right - 1 and a column
// from top to bottom - 1, each pixel the inverse of (complement of background XOR pixel),
// the crossing pixel drawn twice and so unchanged.
void DrawCrosshair(QPainter& p, const QImage& base, int x, int y, const Rect& area,
                   QRgb background);

} // namespace graph
} // namespace qdl
