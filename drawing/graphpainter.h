// The graph's picture, drawn on any QPainter: the window's off-screen image, a printed
// page, a PNG, SVG or PDF file. The scroll bars and the button bar are widgets of the
// view and not part of it.
#pragma once

#include "graphstate.h"

#include <QColor>
#include <QSize>

class QPainter;

namespace qdl {

class CDataloggerDoc;

namespace graph {

// The system's button-face colour, for the margins around the plot.
QColor ButtonFaceColour();

// Draws the whole picture for a client area of the given size and brings the graph
// state up to date (plot rectangle, rows, positions). Returns false, drawing nothing,
// when the client area is too small for a plot area.
bool PaintGraph(QPainter& painter, QSize client, const CDataloggerDoc& doc, GraphState& state,
                const QColor& buttonFace);

} // namespace graph
} // namespace qdl
