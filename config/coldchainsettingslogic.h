// The cold-chain settings dialog's logic ("590B"): per-channel alarms, the LED flash
// cycle, the alarm delay in the current time unit and whether humidity is recorded.
#pragma once

#include "settingslogic.h"
#include "settingsrules.h"

namespace qdl {

inline constexpr int kAlarmDelayMin = 0;
inline constexpr int kAlarmDelayMax = 10000;
// The frame carries the delay in seconds in 16 bits.
inline constexpr int kAlarmDelayFieldSeconds = 0xFFFF;

// The delays, in the time unit, that the dialog accepts and the frame's field holds:
// 0 to 10000 seconds, 0 to 1092 minutes, 0 to 18 hours.
IntRange AlarmDelayRange(int timeUnit);

// Reading the delay edit. A text that is not an integer is refused and the delay keeps
// its value; an integer outside 0 to 10000 is taken and then warned about. Either way the
// dialog shows the message as a warning, stops pulling values at the delay and puts the
// focus on the delay edit.
struct DelayPull {
    enum Result { Taken, NotAnInteger, OutOfRange } result = Taken;
    QString message;
};

class ColdChainSettingsLogic : public ChannelAlarmSettingsLogic {
public:
    explicit ColdChainSettingsLogic(const ModelInfo& model) : ChannelAlarmSettingsLogic(model) {}

    void Load(const IniDocument& remembered, const ClockTime& now) override;
    // Also names the time unit beside the delay edit.
    void OnRateOrUnitChanged() override;
    // "No" or "Yes" clicked: the log capacity halves or doubles.
    void OnRecordHumidityChanged();
    void OnChannelSelected() override;
    DelayPull PullAlarmDelay(QStringView delayText);
    std::uint32_t LogCapacity() const override;
    OkOutcome Ok(const ClockTime& now) const override;
};

} // namespace qdl
