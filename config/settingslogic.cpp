/*
 * Implements the dialog logic shared by every model. Create picks the subclass from the
 * catalogue's dialog kind. The base class loads timing and units from remembered entries, keeps
 * the rate and read-outs consistent, maps list items to catalogue channels and builds the frame.
 * The per-channel subclass keeps alarm arrays in the form and mirrors the selected channel into
 * the shown check boxes and edits. It copies each change back into that channel. ListChannels
 * fills m_channels, so it must run before SelectedChannel, LoadChannels or RememberChannels are
 * relied on.
 */
#include "settingslogic.h"

#include "coldchainsettingslogic.h"
#include "generalsettingslogic.h"
#include "ledcyclesettingslogic.h"
#include "settingsrules.h"

#include <algorithm>
#include <climits>

namespace qdl {
namespace {

int InList(int value, int size, int def) {
    // A value outside 0..size-1 gives the default: InList(3, 3, 0) is 0, while InList(2, 3, 0) is
    // 2.
    return value >= 0 && value < size ? value : def;
}

int UnitCount(const ModelInfo& model, int channel) {
    int n = 0;
    // Counts the non-empty unit names wherever they sit in the array; a channel with "°C", "°F"
    // and the rest empty gives 2.
    for (const QString& u : model.channels.units[channel])
        if (!u.isEmpty())
            ++n;
    return n;
}

} // namespace

std::unique_ptr<SettingsLogic> SettingsLogic::Create(QStringView modelCode) {
    const ModelInfo* model = FindModel(modelCode);
    if (!model)
        return nullptr;
    // Any kind not handled here falls through to the general dialog, as General does.
    switch (model->settingsDialog) {
    case SettingsDialogKind::LedCycle:
        return std::make_unique<LedCycleSettingsLogic>(*model);
    case SettingsDialogKind::ColdChain:
        return std::make_unique<ColdChainSettingsLogic>(*model);
    case SettingsDialogKind::General:
        break;
    }
    return std::make_unique<GeneralSettingsLogic>(*model);
}

SettingsLogic::SettingsLogic(const ModelInfo& model)
    : m_modelCode(QLatin1StringView(model.code)), m_model(model) {}

void SettingsLogic::UpdateClock(const ClockTime& now) {
    m_form.currentTimeText = FormatCurrentTime(m_form.dateFormat, now);
}

void SettingsLogic::OnRateOrUnitChanged() {
    // The typed text is parsed, clamped for the unit and written back, so the edit shows the
    // clamped number. The log time then uses that rate and LogCapacity.
    const int rate = ClampSampleRate(TextToInt(m_form.sampleRateText), m_form.timeUnit, m_model);
    m_form.sampleRateText = QString::number(rate);
    m_form.logTimeText = FormatLogTime(rate, m_form.timeUnit, LogCapacity());
}

void SettingsLogic::OnAlarmTextChanged(AlarmSide side) {
    QString& text = side == AlarmSide::High ? m_form.highAlarm : m_form.lowAlarm;
    // Only the text is rewritten; this base version stores no per-channel limit.
    text = EditAlarmText(text).text;
}

void SettingsLogic::OnUnitSelected(int unitListIndex) {
    const int channel = SelectedChannel();
    // An index beyond the channel's non-empty units stores 0, so the stored index never points at
    // an empty unit name.
    m_form.unitIndex[channel] =
        static_cast<std::uint8_t>(InList(unitListIndex, UnitCount(m_model, channel), 0));
}

int SettingsLogic::SelectedChannel() const {
    const int i = m_form.selectedChannel;
    // selectedChannel is a list index, mapped through m_channels to a catalogue channel; an index
    // out of range gives channel 0.
    return i >= 0 && i < static_cast<int>(m_channels.size()) ? m_channels[i] : 0;
}

QStringList SettingsLogic::UnitNames() const {
    QStringList names;
    for (const QString& u : m_model.channels.units[SelectedChannel()])
        if (!u.isEmpty())
            names << u;
    return names;
}

std::uint32_t SettingsLogic::LogCapacity() const {
    return m_model.logCapacity;
}

void SettingsLogic::LoadTiming(const RememberedReader& r, int defaultDateFormat,
                               const ClockTime& now) {
    using namespace remembered;
    // List indexes outside their list would leave the list without a selection and send
    // undefined bits; they fall back to the default.
    m_form.dateFormat = InList(r.Int(kDateFormat, defaultDateFormat), 3, defaultDateFormat);
    // The rate is kept as text, defaulting to "2"; the LED-cycle Load clamps it afterwards with
    // OnRateOrUnitChanged.
    m_form.sampleRateText = r.Text(kSampleRate, QStringLiteral("2"));
    m_form.timeUnit = InList(r.Int(kTimeUnit, kUnitSecond), 3, kUnitSecond);
    // The clock read-out comes last because it is formatted with the date format just loaded.
    UpdateClock(now);
}

void SettingsLogic::ListChannels(const std::vector<int>& channels) {
    m_channels = channels;
    // Names are rebuilt in the same order as m_channels, so list item i names catalogue channel
    // m_channels[i]. The selection goes back to the first item.
    m_channelNames.clear();
    for (int c : channels)
        m_channelNames << m_model.channels.names[c];
    m_form.selectedChannel = 0;
}

void SettingsLogic::RememberTiming(RememberedWriter& w) const {
    using namespace remembered;
    w.Int(kDateFormat, m_form.dateFormat);
    w.Text(kSampleRate, m_form.sampleRateText);
    w.Int(kTimeUnit, m_form.timeUnit);
}

void SettingsLogic::LoadUnits(const RememberedReader& r, const std::vector<int>& channels) {
    for (int c : channels)
        m_form.unitIndex[c] =
            static_cast<std::uint8_t>(InList(r.UnitIndex(c), UnitCount(m_model, c), 0));
}

int SettingsLogic::ShownHigh() const {
    // Reads the edit as shown, which can differ from the selected channel's stored limit when the
    // text gave no value.
    return TextToInt(m_form.highAlarm);
}
int SettingsLogic::ShownLow() const {
    return TextToInt(m_form.lowAlarm);
}

std::optional<SettingsFrame> SettingsLogic::Frame(const ClockTime& now) const {
    // Gives nullopt for a model whose layout takes no frame.
    return BuildSettingsFrame(m_form, m_modelCode, now);
}

void ChannelAlarmSettingsLogic::OnAlarmTextChanged(AlarmSide side) {
    QString& text = side == AlarmSide::High ? m_form.highAlarm : m_form.lowAlarm;
    const AlarmTextEdit edit = EditAlarmText(text);
    text = edit.text;
    // Text that gives no value leaves the selected channel's stored limit as it was.
    if (!edit.value)
        return;
    auto& limits = side == AlarmSide::High ? m_form.channelHighAlarm : m_form.channelLowAlarm;
    limits[SelectedChannel()] = *edit.value;
}

void ChannelAlarmSettingsLogic::OnAlarmCheckClicked(AlarmSide side) {
    const int c = SelectedChannel();
    if (side == AlarmSide::High) {
        // The form already holds the clicked box's new state; it is stored into the selected
        // channel and decides whether that side's edit is enabled.
        m_form.channelHighAlarmEnabled[c] = m_form.highAlarmEnabled;
        m_controls.highEdit = m_form.highAlarmEnabled != 0;
    } else {
        m_form.channelLowAlarmEnabled[c] = m_form.lowAlarmEnabled;
        m_controls.lowEdit = m_form.lowAlarmEnabled != 0;
    }
}

void ChannelAlarmSettingsLogic::LoadChannels(const RememberedReader& r) {
    using namespace remembered;
    // Units come first, then the four alarm entries keyed by the channel's catalogue name. The
    // defaults are both switches off, high 50 and low 0.
    LoadUnits(r, m_channels);
    for (int c : m_channels) {
        const QString& name = m_model.channels.names[c];
        m_form.channelHighAlarmEnabled[c] = r.ChannelInt(kHighCheck, name, 0);
        m_form.channelLowAlarmEnabled[c] = r.ChannelInt(kLowCheck, name, 0);
        m_form.channelHighAlarm[c] = r.ChannelInt(kHigh, name, 50);
        m_form.channelLowAlarm[c] = r.ChannelInt(kLow, name, 0);
    }
}

void ChannelAlarmSettingsLogic::RememberChannels(RememberedWriter& w) const {
    using namespace remembered;
    for (int c : m_channels) {
        const QString& name = m_model.channels.names[c];
        // Every listed channel is written, not only the shown one, with the same keys that
        // LoadChannels reads.
        w.UnitIndex(c, m_form.unitIndex[c]);
        w.ChannelInt(kHighCheck, name, m_form.channelHighAlarmEnabled[c]);
        w.ChannelInt(kLowCheck, name, m_form.channelLowAlarmEnabled[c]);
        w.ChannelInt(kHigh, name, m_form.channelHighAlarm[c]);
        w.ChannelInt(kLow, name, m_form.channelLowAlarm[c]);
    }
}

void ChannelAlarmSettingsLogic::ShowSelectedChannel() {
    const int c = SelectedChannel();
    m_form.highAlarmEnabled = m_form.channelHighAlarmEnabled[c];
    m_form.lowAlarmEnabled = m_form.channelLowAlarmEnabled[c];
    // Limits are shown as the decimal text of the stored integers.
    m_form.highAlarm = QString::number(m_form.channelHighAlarm[c]);
    m_form.lowAlarm = QString::number(m_form.channelLowAlarm[c]);
}

void ChannelAlarmSettingsLogic::EnableEditsBySwitches() {
    m_controls.highEdit = m_form.highAlarmEnabled != 0;
    m_controls.lowEdit = m_form.lowAlarmEnabled != 0;
}

std::optional<OkOutcome> SettingsLogic::RefuseUnfitLimit(AlarmSide side, int listIndex, int channel,
                                                         std::int64_t value) const {
    // A limit the field cannot hold would be cut and read back as another number (200 °F
    // in 8 bits alarms at -56 °F), so it is refused rather than sent.
    const IntRange range = AlarmLimitRange(m_model);
    // Nothing is refused when the value fits the model's limit field.
    if (range.Holds(value))
        return std::nullopt;
    // A unit index past the unit array falls back to the channel's first unit name for the
    // message.
    const QString& unit =
        m_model.channels
            .units[channel][m_form.unitIndex[channel] < kMaxUnits ? m_form.unitIndex[channel] : 0];
    OkOutcome refused;
    // The message names the range, the unit, the side and the channel, for example "Enter an
    // integer between -40 and 100 °F for the high alarm of TK1." when the range is -40..100.
    refused.message =
        QStringLiteral("Enter an integer between %1 and %2 %3 for the %4 alarm of %5.")
            .arg(range.low)
            .arg(range.high)
            .arg(unit, side == AlarmSide::High ? u"high" : u"low", m_model.channels.names[channel]);
    refused.closeDialog = false;
    // The value is clamped into int for OkRefusal; listIndex passes through so the dialog can
    // select that item.
    refused.refusal = OkRefusal{
        side == AlarmSide::High ? OkRefusal::Field::HighAlarm : OkRefusal::Field::LowAlarm, channel,
        listIndex, static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX))};
    return refused;
}

std::optional<OkOutcome> ChannelAlarmSettingsLogic::RefuseUnsendableLimits() const {
    // The shown channel first, so that a fault on screen is reported where the user looks.
    const int shown =
        m_form.selectedChannel >= 0 && m_form.selectedChannel < static_cast<int>(m_channels.size())
            ? m_form.selectedChannel
            : 0;
    // With two listed channels and item 1 shown, the order is 1 then 0. An empty list gives no
    // order, and nothing is refused.
    std::vector<int> order;
    if (!m_channels.empty())
        order.push_back(shown);
    for (int i = 0; i < static_cast<int>(m_channels.size()); ++i)
        if (i != shown)
            order.push_back(i);
    for (int i : order) {
        const int c = m_channels[i];
        // Both fit checks come before the order check, so a limit too wide is reported first even
        // when the pair is also out of order.
        if (auto r = RefuseUnfitLimit(AlarmSide::High, i, c, m_form.channelHighAlarm[c]))
            return r;
        if (auto r = RefuseUnfitLimit(AlarmSide::Low, i, c, m_form.channelLowAlarm[c]))
            return r;
        // The shown channel is compared as its edits show it; equal limits are refused too.
        const bool ordered = i == shown ? ShownHigh() > ShownLow()
                                        : m_form.channelHighAlarm[c] > m_form.channelLowAlarm[c];
        // High must be strictly above low, so high 20 with low 20 fails.
        if (ordered)
            continue;
        OkOutcome refused;
        refused.message = m_model.channels.names[c] + QStringLiteral(": ") +
                          QLatin1StringView(kAlarmOrderMessage);
        refused.closeDialog = false;
        // The first failing channel ends the check; an order refusal carries value 0.
        refused.refusal = OkRefusal{OkRefusal::Field::AlarmOrder, c, i, 0};
        return refused;
    }
    return std::nullopt;
}

} // namespace qdl
