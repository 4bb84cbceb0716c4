// The general settings dialog's logic ("K63", "PHOTOPROBE"): a single alarm, offered only
// for a "CO2" channel, and the automatic power-off.
#pragma once

#include "settingslogic.h"

namespace qdl {

class GeneralSettingsLogic : public SettingsLogic {
public:
    explicit GeneralSettingsLogic(const ModelInfo& model) : SettingsLogic(model) {}

    void Load(const IniDocument& remembered, const ClockTime& now) override;
    void OnAlarmCheckClicked(AlarmSide side) override;
    void OnChannelSelected() override;
    OkOutcome Ok(const ClockTime& now) const override;

    // The dialog of a model without the alarm (PHOTOPROBE) is kept at a fixed size in the
    // screen's top-left corner, too short to show the alarm group it cannot use.
    bool KeepsPinnedWindow() const { return !HasAlarms(); }

private:
    bool HasAlarms() const;
    std::vector<IniEntry> Entries() const;
};

} // namespace qdl
