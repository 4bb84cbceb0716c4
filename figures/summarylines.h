// The lines of a segment's summary page: labels and values as the summary shows them.
#pragma once

#include "dataloggerdoc.h"
#include "readingstate.h"

#include <QString>
#include <vector>

namespace qdl {

struct SummaryChannel {
    QString label; // "Channel 1:"
    QString name;
    QString maximum, minimum, average;
    QString highAlarm, lowAlarm; // empty when that alarm is off
    ReadingState averageState = ReadingState::Valid;
};

struct SegmentSummary {
    QString title; // instrument name + " SUMMARY"
    QString samplingRate, samples, startTime, endTime, logTime;
    std::vector<SummaryChannel> channels;
};

SegmentSummary MakeSegmentSummary(const CDataloggerDoc& doc, std::uint32_t segment);

} // namespace qdl
