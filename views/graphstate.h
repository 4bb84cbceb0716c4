// The graph's working state of one document: what the graph view keeps between paints
// (span, zoom, scroll positions, plot rectangle, tool state). It is not part of the
// dataset record; each document's graph views share one.
#pragma once

namespace qdl {

struct GraphState {};

} // namespace qdl
