/*
 * Turns the settings dialogs' edit texts and choices into values and read-outs. TextToInt reads
 * numbers the C library's way, and EditAlarmText builds on it. The sample-rate and log-time
 * helpers take the time-unit index whose names TimeUnitNames lists. The model-code overloads look
 * the model up with FindModel and hand the result to the ModelInfo overloads. No function keeps
 * state between calls apart from one constant default model.
 */
#include "settingsrules.h"

#include "loggersettings.h"
#include "modelcatalogue.h"

#include <climits>

namespace qdl {
namespace {

// Blanks as isspace counts them in the C locale: the space, and tab through carriage return.
bool IsCBlank(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || (u >= u'\t' && u <= u'\r');
}

// Pads to at least two digits, so 7 gives "07" and 123 stays "123".
QString Two(int v) {
    return QString::number(v).rightJustified(2, u'0');
}

} // namespace

int TextToInt(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && IsCBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Accumulate in 64 bits and stop growing once past the int range.
    std::int64_t v = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        // Once v passes INT_MAX + 1, further digits are skipped, so v stays within 64 bits.
        // INT_MAX + 1 itself is still reached, so "-2147483648" negates to INT_MIN exactly.
        if (v <= std::int64_t{INT_MAX} + 1)
            v = v * 10 + (text[i].unicode() - u'0');
    }
    if (negative)
        v = -v;
    // "99999999999" stops growing at 9999999999 and so saturates to INT_MAX; with a leading "-" it
    // saturates to INT_MIN.
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

QString FormatCurrentTime(int dateFormat, const ClockTime& now) {
    // Only the year modulo 100 is shown, padded to two digits.
    const QString y = Two(now.year % 100);
    const QString m = Two(now.month);
    const QString d = Two(now.day);
    const QString clock =
        QStringLiteral(" %1:%2:%3").arg(Two(now.hour), Two(now.minute), Two(now.second));
    switch (dateFormat) {
    case kDateYmd:
        return y + u'/' + m + u'/' + d + clock;
    case kDateDmy:
        return d + u'/' + m + u'/' + y + clock;
    case kDateMdy:
        return m + u'/' + d + u'/' + y + clock;
    default:
        return {};
    }
}

QString FormatCurrentTime(int dateFormat) {
    return FormatCurrentTime(dateFormat, CurrentClockTime());
}

int ClampSampleRate(int value, int timeUnit, QStringView modelCode) {
    const ModelInfo* model = FindModel(modelCode);
    static const ModelInfo kUnknown{};
    // A code FindModel does not know is clamped against a default-constructed ModelInfo, kept in a
    // function-local static.
    return ClampSampleRate(value, timeUnit, model ? *model : kUnknown);
}

int ClampSampleRate(int value, int timeUnit, const ModelInfo& model) {
    switch (timeUnit) {
    case kUnitMinute:
        // Minutes are held to 1..60 and hours to 1..12, so 0 becomes 1 and 75 minutes becomes 60.
        return value > 60 ? 60 : (value < 1 ? 1 : value);
    case kUnitHour:
        return value > 12 ? 12 : (value < 1 ? 1 : value);
    default:
        // Some models cannot sample faster than a given interval (the K63: every 2
        // seconds); the others take what is typed, 0 and negative numbers included.
        if (value > 60)
            return 60;
        // With fastestSampleSeconds 2, a typed 1, 0 or -5 becomes 2. A model whose
        // fastestSampleSeconds is 0 or less keeps any value up to 60.
        if (model.fastestSampleSeconds > 0 && value < model.fastestSampleSeconds)
            return model.fastestSampleSeconds;
        return value;
    }
}

int SecondsPerUnit(int timeUnit) {
    switch (timeUnit) {
    case kUnitMinute:
        return 60;
    case kUnitHour:
        return 3600;
    default:
        return 1;
    }
}

QString FormatLogTime(int rate, int timeUnit, std::uint32_t logCapacity) {
    // The product is taken in 64 bits so rate times capacity does not overflow. For example, rate
    // 10 seconds with capacity 16000 gives t = 160000, shown as 1Day 20Hour 26Minute 40Second.
    const std::int64_t t = std::int64_t{rate} * logCapacity;
    switch (timeUnit) {
    case kUnitSecond:
        return QStringLiteral("%1Day %2Hour %3Minute %4Second")
            .arg(t / 86400)
            .arg((t % 86400) / 3600)
            .arg((t % 3600) / 60)
            .arg(t % 60);
    case kUnitMinute:
        // Here t counts minutes, so a day is 1440 of them.
        return QStringLiteral("%1Day %2Hour %3Minute")
            .arg(t / 1440)
            .arg((t % 1440) / 60)
            .arg(t % 60);
    case kUnitHour:
        return QStringLiteral("%1Day %2Hour").arg(t / 24).arg(t % 24);
    default:
        return {};
    }
}

std::uint32_t LogCapacityOf(QStringView modelCode, bool recordHumidity) {
    const ModelInfo* model = FindModel(modelCode);
    // An unknown code gives capacity 0, so the log time reads all zeros.
    return model ? LogCapacity(*model, recordHumidity) : 0;
}

QString TimeUnitName(int timeUnit) {
    const QStringList names = TimeUnitNames();
    // A bounds-checked index into TimeUnitNames, so the unit value is its position in that list.
    return timeUnit >= 0 && timeUnit < names.size() ? names[timeUnit] : QString();
}

QStringList TimeUnitNames() {
    return {QStringLiteral("Second"), QStringLiteral("Minute"), QStringLiteral("Hour")};
}

QStringList DateFormatNames() {
    return {QStringLiteral("Year/Month/Day"), QStringLiteral("Day/Month/Year"),
            QStringLiteral("Month/Day/Year")};
}

AlarmTextEdit EditAlarmText(QStringView text) {
    // A lone "-" must survive while a negative number is typed, because TextToInt would rewrite it
    // as "0".
    if (text.isEmpty() || text == u"-")
        return {text.toString(), std::nullopt};
    const int v = TextToInt(text);
    // The rewrite drops trailing non-digits: "12abc" becomes "12" with value 12, and "abc" becomes
    // "0" with value 0.
    return {QString::number(v), v};
}

IntRange AlarmLimitRange(const ModelInfo& model) {
    // A width outside 1..16 falls back to 16, which keeps the shifts below within int.
    const int bits =
        model.alarmLimitBits > 0 && model.alarmLimitBits <= 16 ? model.alarmLimitBits : 16;
    // The two's complement range of the width: 8 gives -128..127, and 16 gives -32768..32767.
    return {-(1 << (bits - 1)), (1 << (bits - 1)) - 1};
}

bool NumEditAccepts(QChar typed) {
    const char16_t u = typed.unicode();
    // The u'\b' case lets backspace through, so the edit can still delete.
    return (u >= u'0' && u <= u'9') || u == u'-' || u == u'.' || u == u'\b';
}

} // namespace qdl
