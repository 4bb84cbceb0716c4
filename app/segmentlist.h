// The tool bar's segment list as a data window fills it, and what choosing an entry does
// to the document.
#pragma once

#include <QStringList>

namespace qdl {

class CDataloggerDoc;
struct GraphState;

// One entry per segment: its start time in the data window's pattern for the document's
// date format.
QStringList SegmentListTexts(const CDataloggerDoc& doc);

// Shows segment s: the views' segment, the graph's span over its samples, axis ranges
// and zoom reset. False (nothing changed) for an index the document does not have.
bool SelectSegment(const CDataloggerDoc& doc, GraphState& graph, int s);

} // namespace qdl
