/*
 * Builds a segment's summary page. The title is always set; a valid segment also gets rate, count,
 * times, log time and one row per channel from MakeChannelTexts in its Summary variant.
 */
#include "summarylines.h"

#include "statistictexts.h"

namespace qdl {

SegmentSummary MakeSegmentSummary(const CDataloggerDoc& doc, std::uint32_t segment) {
    SegmentSummary s;
    s.title = doc.m_instrumentName + QStringLiteral(" SUMMARY");
    if (segment >= doc.m_segments.size())
        return s;
    s.samplingRate = QStringLiteral(" %1 second").arg(doc.m_segments[segment].interval);
    s.samples = QStringLiteral(" %1").arg(doc.m_segments[segment].sampleCount);
    s.startTime = StartTimeText(doc, segment);
    s.endTime = EndTimeText(doc, segment);
    // The leading space lines the log time up with the other values, which begin with a space.
    s.logTime = u' ' + LogTimeText(doc, segment);
    for (int c = 0; c < doc.ChannelCount(); ++c) {
        const ChannelTexts t = MakeChannelTexts(doc, segment, c, TextVariant::Summary);
        // Labels number the channels from 1, while c indexes from 0.
        s.channels.push_back({QStringLiteral("Channel %1:").arg(c + 1), doc.m_channelName[c],
                              t.maximum, t.minimum, t.average, t.highAlarm, t.lowAlarm,
                              t.averageState});
    }
    return s;
}

} // namespace qdl
