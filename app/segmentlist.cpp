/*
 * Turns a document's segments into the start-time texts of the tool bar's list. It also applies a
 * chosen list index to the graph state, matching list entries to segments by position.
 */
#include "segmentlist.h"

#include "dataloggerdoc.h"
#include "graphstate.h"
#include "localtime.h"

namespace qdl {

QStringList SegmentListTexts(const CDataloggerDoc& doc) {
    QStringList texts;
    const int format = doc.m_header.dateFormat();
    const std::size_t count = doc.m_segments.size();
    // The loop is bounded by both the segment vector and SegmentCount, so it never reads past
    // either one.
    for (std::size_t s = 0; s < count && s < doc.SegmentCount(); ++s) {
        const DateTime start = doc.m_segments[s].start.ToDateTime();
        // The window's pattern keeps the leading blank only for year-month-day.
        texts << FormatDateTime(start, format, format == 0);
    }
    return texts;
}

bool SelectSegment(const CDataloggerDoc& doc, GraphState& graph, int s) {
    if (s < 0 || static_cast<std::size_t>(s) >= doc.m_segments.size())
        return false;
    // The new segment is stored before ResetForSegment is called on the document.
    graph.m_segment = static_cast<std::uint32_t>(s);
    graph.ResetForSegment(doc);
    return true;
}

} // namespace qdl
