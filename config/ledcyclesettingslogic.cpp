/*
 * Loads, edits and checks the LED-cycle dialog's settings for the two thermocouple channels. Load
 * fills the form from remembered entries, with day-month-year as the default date format, then
 * lists the alarm channels and shows the first one. Selecting a channel shows that channel's
 * alarms. Ok refuses unfit limits; otherwise it builds the frame and the entries to remember.
 */
#include "ledcyclesettingslogic.h"

#include "rememberedsettings.h"

namespace qdl {

void LedCycleSettingsLogic::Load(const IniDocument& remembered, const ClockTime& now) {
    using namespace remembered;
    const RememberedReader r(remembered, m_modelCode);
    LoadTiming(r, kDateDmy, now);
    // Clamps the loaded rate text and fills the log-time read-out before the channel steps run.
    OnRateOrUnitChanged();

    // The two thermocouple channels, TK1 and TK2.
    ListChannels(AlarmChannels(m_model));
    LoadChannels(r);
    ShowSelectedChannel();
    // Both check boxes start enabled and both limit edits start disabled; EnableEditsBySwitches
    // then enables each edit whose switch the shown channel has on.
    m_controls = {true, true, false, false};
    EnableEditsBySwitches();

    m_form.overwriteWhenFull = r.Int(kOverwrite, 0);
    m_form.autoStart = r.Int(kAutoStart, 0);
    const int led = r.Int(kFlashTime, 1);
    // A remembered flash cycle outside 0..3 falls back to 1, so 7 gives 1. Fill590Head sends only
    // two bits of it.
    m_form.ledFlashCycle = static_cast<std::uint8_t>(led >= 0 && led <= 3 ? led : 1);
}

void LedCycleSettingsLogic::OnChannelSelected() {
    ShowSelectedChannel();
    // A newly shown channel can always have either alarm switched, whatever the previous channel's
    // state was.
    m_controls.highCheck = m_controls.lowCheck = true;
    EnableEditsBySwitches();
}

OkOutcome LedCycleSettingsLogic::Ok(const ClockTime& now) const {
    // A refusal returns before any frame or entry is made, so the caller sends and remembers
    // nothing.
    if (auto refused = RefuseUnsendableLimits())
        return *refused;
    using namespace remembered;
    OkOutcome outcome;
    outcome.frame = Frame(now);
    RememberedWriter w(m_modelCode);
    RememberTiming(w);
    RememberChannels(w);
    // The overwrite choice has no control here; it is sent and remembered as loaded.
    w.Int(kOverwrite, m_form.overwriteWhenFull);
    w.Int(kAutoStart, m_form.autoStart);
    w.Int(kFlashTime, m_form.ledFlashCycle);
    outcome.remember = w.Take();
    return outcome;
}

} // namespace qdl
