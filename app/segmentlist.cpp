#include "segmentlist.h"

#include "dataloggerdoc.h"
#include "graphstate.h"
#include "localtime.h"

namespace qdl {

QStringList SegmentListTexts(const CDataloggerDoc& doc) {
    QStringList texts;
    const int format = doc.m_header.dateFormat();
    const std::size_t count = doc.m_segYear.size();
    for (std::size_t s = 0; s < count && s < doc.SegmentCount(); ++s) {
        const DateTime start{doc.m_segYear[s], doc.m_segMonth[s],  doc.m_segDay[s],
                             doc.m_segHour[s], doc.m_segMinute[s], doc.m_segSecond[s]};
        // The window's pattern keeps the leading blank only for year-month-day.
        texts << FormatDateTime(start, format, format == 0);
    }
    return texts;
}

bool SelectSegment(CDataloggerDoc& doc, GraphState& graph, int s) {
    if (s < 0 || static_cast<std::size_t>(s) >= doc.m_segSampleCount.size())
        return false;
    doc.m_currentSegment = s;
    graph.ResetForSegment(doc);
    return true;
}

} // namespace qdl
