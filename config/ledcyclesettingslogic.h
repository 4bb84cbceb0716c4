// The LED-cycle settings dialog's logic ("590QX", "V7260"): per-channel alarms for the two
// thermocouple channels and the LED flash cycle.
#pragma once

#include "settingslogic.h"

namespace qdl {

class LedCycleSettingsLogic : public ChannelAlarmSettingsLogic {
public:
    explicit LedCycleSettingsLogic(const ModelInfo& model) : ChannelAlarmSettingsLogic(model) {}

    void Load(const IniDocument& remembered, const ClockTime& now) override;
    void OnChannelSelected() override;
    OkOutcome Ok(const ClockTime& now) const override;
};

} // namespace qdl
