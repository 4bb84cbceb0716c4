#include "generalsettingslogic.h"

#include "rememberedsettings.h"

namespace qdl {
namespace {

std::vector<int> AllChannels(const ModelInfo& model) {
    std::vector<int> all;
    for (int c = 0; c < model.channels.channelCount && c < kMaxChannels; ++c)
        all.push_back(c);
    return all;
}

} // namespace

// Only the catalogue's alarm channels (the K63's CO2) have the alarm; the PHOTOPROBE's
// alarm controls stay disabled.
bool GeneralSettingsLogic::HasAlarms() const {
    return !m_channels.empty();
}

void GeneralSettingsLogic::Load(const IniDocument& remembered, const ClockTime& now) {
    using namespace remembered;
    const RememberedReader r(remembered, m_modelCode);
    LoadTiming(r, kDateMdy, now);
    OnRateOrUnitChanged();

    ListChannels(AlarmChannels(m_model));
    LoadUnits(r, AllChannels(m_model));

    m_form.highAlarmEnabled = r.Int(kHighCheck, 0);
    m_form.lowAlarmEnabled = r.Int(kLowCheck, 0);
    m_form.highAlarm = r.Text(kHigh, QStringLiteral("100"));
    m_form.lowAlarm = r.Text(kLow, QStringLiteral("0"));
    // The low alarm's controls are hidden and start disabled.
    m_controls = {HasAlarms(), false, HasAlarms() && m_form.highAlarmEnabled != 0, false};

    m_form.overwriteWhenFull = r.Int(kOverwrite, 0);
    m_form.autoPowerOff = r.Int(kPowerOff, 0);
    m_form.autoStart = r.Int(kAutoStart, 0);
}

void GeneralSettingsLogic::OnAlarmCheckClicked(AlarmSide side) {
    if (side == AlarmSide::High && HasAlarms())
        m_controls.highEdit = m_form.highAlarmEnabled != 0;
}

void GeneralSettingsLogic::OnChannelSelected() {
    if (!HasAlarms())
        return;
    m_controls = {true, true, m_form.highAlarmEnabled != 0, m_form.lowAlarmEnabled != 0};
}

std::vector<IniEntry> GeneralSettingsLogic::Entries() const {
    using namespace remembered;
    RememberedWriter w(m_modelCode);
    RememberTiming(w);
    for (int c : AllChannels(m_model))
        w.UnitIndex(c, m_form.unitIndex[c]);
    w.Int(kHighCheck, m_form.highAlarmEnabled);
    w.Int(kLowCheck, m_form.lowAlarmEnabled);
    w.Text(kHigh, m_form.highAlarm);
    w.Text(kLow, m_form.lowAlarm);
    w.Int(kOverwrite, m_form.overwriteWhenFull);
    w.Int(kPowerOff, m_form.autoPowerOff);
    w.Int(kAutoStart, m_form.autoStart);
    return w.Take();
}

OkOutcome GeneralSettingsLogic::Ok(const ClockTime& now) const {
    OkOutcome outcome;
    // A model that takes no settings frame (W2, W4) has nothing to send or remember.
    if (!TakesSettingsFrame(m_modelCode))
        return outcome;
    // A limit that does not fit its field is refused before anything else; the dialog
    // stays open so that it can be corrected.
    if (HasAlarms()) {
        const int c = m_channels.front();
        if (auto r = RefuseUnfitLimit(AlarmSide::High, 0, c, ShownHigh()))
            return *r;
        if (auto r = RefuseUnfitLimit(AlarmSide::Low, 0, c, ShownLow()))
            return *r;
    }
    // The K63 refuses reversed limits but still remembers them; equal limits pass.
    if (HasAlarms() && ShownHigh() < ShownLow()) {
        outcome.message = QLatin1StringView(kAlarmOrderMessage);
        outcome.refusal = OkRefusal{OkRefusal::Field::AlarmOrder, m_channels.front(), 0, 0};
    } else {
        outcome.frame = Frame(now);
    }
    outcome.remember = Entries();
    return outcome;
}

} // namespace qdl
