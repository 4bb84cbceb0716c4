// The texts of a recording's report: the heading of a segment and, per channel, the
// figures of its table (statistics, mean kinetic temperature, alarm evaluation).
#pragma once

#include "channelevaluation.h"
#include "dataloggerdoc.h"
#include "localtime.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace qdl {

// Hours, minutes and seconds as "%d:%02d:%02d"; the hours run on past a day.
QString DurationText(std::uint64_t seconds);

struct ReportHeading {
    QString title; // instrument name + " REPORT"
    // Label and value pairs: instrument, model, segment, samples, start, end, rate, made.
    std::vector<std::pair<QString, QString>> fields;
};

ReportHeading MakeReportHeading(const CDataloggerDoc& doc, std::uint32_t segment,
                                const DateTime& madeAt);

// One channel's column of the table; a text is empty where the figure does not apply.
struct ReportChannelTexts {
    QString name;
    QString unit;
    QString maximum, maximumTime;
    QString minimum, minimumTime;
    QString average;
    QString meanKinetic; // temperature units only
    // The alarm rows, only when an alarm of the channel is enabled.
    QString highAlarm, lowAlarm;  // the limit, or "Off"
    QString timeAbove, timeBelow; // empty for a side whose alarm is off
    QString excursions;
    QString longest, longestStart, longestEnd; // duration; empty without an excursion
    QString result;                            // "Within limits" or "Outside limits"
};

ReportChannelTexts MakeReportChannelTexts(const CDataloggerDoc& doc, std::uint32_t segment,
                                          int channel, const ChannelEvaluation& evaluation);

// What the figures mean, in a few lines under the table; the mean kinetic temperature's
// line (with the activation energy in kJ/mol, the default when none was given) only when
// a channel has one.
std::vector<QString> ReportNotes(std::optional<double> activationEnergy, bool anyTemperature,
                                 bool anyAlarm);

} // namespace qdl
