// The texts of a segment's figures and of each channel's statistics, as the summary and
// the text export show them.
#pragma once

#include "dataloggerdoc.h"
#include "localtime.h"
#include "readingstate.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace qdl {

// Local start time of the sample with the given global index; nullopt beyond the last one.
std::optional<DateTime> SampleDateTime(const CDataloggerDoc& doc, std::uint64_t globalIndex);
// " %y-%m-%d %H:%M:%S" (or the pattern of the date format); empty beyond the last sample.
QString SampleTimeText(const CDataloggerDoc& doc, std::uint64_t globalIndex);

QString StartTimeText(const CDataloggerDoc& doc, std::uint32_t segment);
QString EndTimeText(const CDataloggerDoc& doc, std::uint32_t segment);
// count x interval, as "%dDay %dHour %dMinute %dSecond" and its shorter forms.
QString LogTimeText(std::uint64_t sampleCount, std::uint32_t intervalSeconds);
QString LogTimeText(const CDataloggerDoc& doc, std::uint32_t segment);

enum class TextVariant { Summary, Export };

struct ChannelTexts {
    QString maximum;
    QString minimum;
    QString average;
    // The average's state: Invalid also where the rules above leave it out.
    ReadingState averageState = ReadingState::Valid;
    QString highAlarm; // empty when the channel's high alarm is off
    QString lowAlarm;  // empty when the channel's low alarm is off
};

ChannelTexts MakeChannelTexts(const CDataloggerDoc& doc, std::uint32_t segment, int channel,
                              TextVariant variant);

} // namespace qdl
