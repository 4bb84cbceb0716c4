// The rules the three settings dialogs share: reading numbers out of edit texts, the
// clock read-out, sample-rate clamping, the log-time read-out, alarm-limit editing and
// the characters the numeric edit accepts.
#pragma once

#include "clocktime.h"
#include "modelcatalogue.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace qdl {

// The integer value of an edit's text as the C library reads it: leading blanks, an
// optional sign, then decimal digits up to the first other character; no digits gives 0.
// Values beyond the int range saturate.
int TextToInt(QStringView text);

// The current time as "%y/%m/%d %H:%M:%S" (0), "%d/%m/%y %H:%M:%S" (1) or
// "%m/%d/%y %H:%M:%S" (2); another date format gives an empty text.
QString FormatCurrentTime(int dateFormat, const ClockTime& now);
QString FormatCurrentTime(int dateFormat); // with the local time now

// The rate the edit is set back to after a change of its text or of the time unit.
// A time unit outside the list is treated as "Second".
int ClampSampleRate(int value, int timeUnit, QStringView modelCode);
int ClampSampleRate(int value, int timeUnit, const ModelInfo& model);

// Seconds in one step of the time unit: 1, 60 or 3600 (1 for a unit outside the list).
int SecondsPerUnit(int timeUnit);

// "%dDay %dHour %dMinute %dSecond", "%dDay %dHour %dMinute" or "%dDay %dHour" for
// rate x capacity in the time unit.
QString FormatLogTime(int rate, int timeUnit, std::uint32_t logCapacity);

// The log capacity the log time is computed with; the 590B's depends on whether humidity
// is recorded. 0 for a model without one.
std::uint32_t LogCapacityOf(QStringView modelCode, bool recordHumidity);

// "Second", "Minute", "Hour" (empty for a unit outside the list).
QString TimeUnitName(int timeUnit);
QStringList TimeUnitNames();
QStringList DateFormatNames();

// The alarm-limit edit after a change: its text rewritten as its integer value, and the
// value to store. An empty text or a lone "-" is left alone (a negative number is being
// typed) and gives no value.
struct AlarmTextEdit {
    QString text;
    std::optional<int> value;
};
AlarmTextEdit EditAlarmText(QStringView text);

// A closed range of whole numbers.
struct IntRange {
    int low = 0;
    int high = 0;
    bool Holds(std::int64_t v) const { return v >= low && v <= high; }
};

// The alarm limits a model's field holds as the logger reads them back: two's complement
// of the field's width, -32768 to 32767, or -128 to 127 for the 590B's 8-bit fields. The
// limits travel in the channel's unit, so the range is the same in every unit.
IntRange AlarmLimitRange(const ModelInfo& model);

// The numeric edit keeps only digits, "-", "." and backspace; anything else typed is
// dropped.
bool NumEditAccepts(QChar typed);

} // namespace qdl
