/*
 * Implements the cold-chain dialog's logic. Load fills the form from remembered values, replacing
 * out-of-range numbers with defaults, and sets up channels and controls. The alarm delay is
 * checked twice: as typed, against 0 to 10000, and at Ok, against what the frame's 16-bit seconds
 * field can hold in the current unit. Ok either refuses and keeps the dialog open, or returns the
 * frame along with the entries to remember.
 */
#include "coldchainsettingslogic.h"

#include "rememberedsettings.h"
#include "settingsrules.h"

#include <algorithm>
#include <climits>

namespace qdl {
namespace {

// Whole-text integer: blanks around it allowed, nothing else. Digits beyond the int range
// saturate so that the range warning answers them.
std::optional<int> WholeInteger(QStringView text) {
    // Needs an optional sign followed by at least one digit and nothing else, so "", "+" and "12a"
    // all give nullopt.
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        ++i;
    if (i == t.size())
        return std::nullopt;
    for (qsizetype j = i; j < t.size(); ++j)
        if (t[j] < u'0' || t[j] > u'9')
            return std::nullopt;
    return TextToInt(t);
}

} // namespace

// The upper bound is the smaller of 10000 and 65535 divided by the unit's seconds, using integer
// division: minutes give 65535/60 = 1092 and hours give 65535/3600 = 18.
IntRange AlarmDelayRange(int timeUnit) {
    return {kAlarmDelayMin,
            std::min(kAlarmDelayMax, kAlarmDelayFieldSeconds / SecondsPerUnit(timeUnit))};
}

void ColdChainSettingsLogic::Load(const IniDocument& remembered, const ClockTime& now) {
    using namespace remembered;
    const RememberedReader r(remembered, m_modelCode);
    LoadTiming(r, kDateMdy, now);
    m_form.alarmDelay = r.Int(kAlarmDelay, 30);
    const int humidity = r.Int(kRecordHumidity, 1);
    // A remembered humidity value other than 0 or 1, such as 2, falls back to 1.
    m_form.recordHumidity = humidity == 0 || humidity == 1 ? humidity : 1;
    // Runs after the timing is loaded, so the log time and the delay's unit label match the
    // remembered unit.
    OnRateOrUnitChanged();

    // The channels must be listed before LoadChannels fills their values and before
    // ShowSelectedChannel displays one of them.
    ListChannels(AlarmChannels(m_model));
    LoadChannels(r);
    ShowSelectedChannel();
    m_controls = {true, true, false, false};
    EnableEditsBySwitches();

    // The overwrite choice is loaded but neither shown, sent nor remembered.
    m_form.overwriteWhenFull = r.Int(kOverwrite, 0);
    m_form.autoStart = r.Int(kAutoStart, 0);
    const int led = r.Int(kFlashTime, 1);
    // An LED value outside 0 to 3 falls back to 1 before it is narrowed to a byte.
    m_form.ledFlashCycle = static_cast<std::uint8_t>(led >= 0 && led <= 3 ? led : 1);
}

void ColdChainSettingsLogic::OnRateOrUnitChanged() {
    SettingsLogic::OnRateOrUnitChanged();
    m_form.delayUnitLabel = TimeUnitName(m_form.timeUnit);
}

void ColdChainSettingsLogic::OnRecordHumidityChanged() {
    // Recomputes the log time from the current rate text and unit; LogCapacity depends on whether
    // humidity is recorded.
    m_form.logTimeText =
        FormatLogTime(TextToInt(m_form.sampleRateText), m_form.timeUnit, LogCapacity());
}

void ColdChainSettingsLogic::OnChannelSelected() {
    // The enabled state follows only the clicks on the switches, not the channel shown.
    ShowSelectedChannel();
}

DelayPull ColdChainSettingsLogic::PullAlarmDelay(QStringView delayText) {
    const std::optional<int> value = WholeInteger(delayText);
    if (!value)
        return {DelayPull::NotAnInteger, QStringLiteral("Enter an integer.")};
    // An integer is stored even when it is out of range, so the form keeps what was typed. Ok
    // checks it again against the unit-specific range.
    m_form.alarmDelay = *value;
    if (*value < kAlarmDelayMin || *value > kAlarmDelayMax)
        return {DelayPull::OutOfRange, QStringLiteral("Enter an integer between %1 and %2.")
                                           .arg(kAlarmDelayMin)
                                           .arg(kAlarmDelayMax)};
    return {};
}

std::uint32_t ColdChainSettingsLogic::LogCapacity() const {
    return qdl::LogCapacity(Model(), m_form.recordHumidity == 1);
}

OkOutcome ColdChainSettingsLogic::Ok(const ClockTime& now) const {
    // Limits that cannot be sent are refused before the delay is checked.
    if (auto refused = RefuseUnsendableLimits())
        return *refused;
    // A delay the field cannot hold in seconds would be cut to another delay.
    if (const IntRange range = AlarmDelayRange(m_form.timeUnit); !range.Holds(m_form.alarmDelay)) {
        OkOutcome refused;
        static const char* const kUnits[] = {"seconds", "minutes", "hours"};
        // A time unit outside seconds to hours is named as seconds in the message.
        const int unit = m_form.timeUnit >= kUnitSecond && m_form.timeUnit <= kUnitHour
                             ? m_form.timeUnit
                             : kUnitSecond;
        refused.message =
            QStringLiteral("Enter an integer between %1 and %2 %3 for the alarm delay.")
                .arg(range.low)
                .arg(range.high)
                .arg(QLatin1StringView(kUnits[unit]));
        refused.closeDialog = false;
        refused.refusal = OkRefusal{OkRefusal::Field::AlarmDelay, 0, -1, m_form.alarmDelay};
        return refused;
    }
    using namespace remembered;
    OkOutcome outcome;
    // The frame carries the delay in seconds; the typed value is remembered in its unit.
    outcome.frame = Frame(now);
    RememberedWriter w(m_modelCode);
    RememberTiming(w);
    RememberChannels(w);
    w.Int(kAlarmDelay, m_form.alarmDelay);
    w.Int(kRecordHumidity, m_form.recordHumidity);
    w.Int(kAutoStart, m_form.autoStart);
    w.Int(kFlashTime, m_form.ledFlashCycle);
    outcome.remember = w.Take();
    return outcome;
}

} // namespace qdl
