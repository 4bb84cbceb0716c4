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

// Draws the picture of a state laid out for this client size (LayOutGraph); nothing when
// it has no plot area. Reads the state only.
void DrawGraph(QPainter& painter, QSize client, const CDataloggerDoc& doc, const GraphState& state,
               const QColor& buttonFace);

// Lays the state out for the client size and draws it. Returns false, drawing nothing,
// when the client area is too small for a plot area.
bool PaintGraph(QPainter& painter, QSize client, const CDataloggerDoc& doc, GraphState& state,
                const QColor& buttonFace);

} // namespace graph
} // namespace qdl
