// What a settings dialog computes, without its widgets: the form of texts and indexes the
// dialog shows, loaded from the remembered values, changed by the dialog's handlers, and
// turned at OK into the frame to send, the entries to remember and the message to show.
// The dialog moves its controls into the form (pull), calls a handler, and moves the form
// back into its controls (push). A command-line front end fills the same form.
#pragma once

#include "clocktime.h"
#include "inifile.h"
#include "loggersettings.h"
#include "modelcatalogue.h"
#include "rememberedsettings.h"
#include "settingsframe.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace qdl {

inline constexpr char kAlarmOrderMessage[] = "High alarm must be larger than low alarm!";

enum class AlarmSide { High, Low };

// Which alarm controls are enabled: the two check boxes and the two limit edits.
struct AlarmControls {
    bool highCheck = false;
    bool lowCheck = false;
    bool highEdit = false;
    bool lowEdit = false;
};

// What OK refused to send, and where it is, so the dialog can show that channel and put
// the user on the field, and the command line can name the option.
struct OkRefusal {
    enum class Field { AlarmOrder, HighAlarm, LowAlarm, AlarmDelay };
    Field field = Field::AlarmOrder;
    int channel = 0;    // the catalogue channel of an alarm field
    int listIndex = -1; // its item in "Select Channel"; -1 when the list does not hold it
    int value = 0;      // the limit or delay refused
};

// The result of OK. The caller shows the message (OK button only) when there is one,
// hands the frame to the session's SendSettings when there is one, writes the entries to
// the remembered-settings file when there are any (a failed write is ignored), and
// closes the dialog unless told to stay open.
struct OkOutcome {
    QString message;
    std::optional<SettingsFrame> frame;
    std::vector<IniEntry> remember;
    bool closeDialog = true;
    std::optional<OkRefusal> refusal; // set with the message when a value was refused
};

class SettingsLogic {
public:
    virtual ~SettingsLogic() = default;

    // The logic of the model's dialog (by its catalogue entry); nullptr for a model that
    // is not in the catalogue.
    static std::unique_ptr<SettingsLogic> Create(QStringView modelCode);

    const QString& ModelCode() const { return m_modelCode; }
    const ModelInfo& Model() const { return m_model; }
    LoggerSettings& Form() { return m_form; }
    const LoggerSettings& Form() const { return m_form; }
    const AlarmControls& Controls() const { return m_controls; }

    // The dialog's opening: the remembered values (defaults where missing), the clock and
    // log-time read-outs, the channel list, and channel 0 shown with its unit.
    virtual void Load(const IniDocument& remembered, const ClockTime& now) = 0;

    // Clock tick or date-format change: the clock read-out in the current date format.
    void UpdateClock(const ClockTime& now);
    // Rate text or time unit changed: the rate clamped, the log time recomputed.
    virtual void OnRateOrUnitChanged();
    // An alarm-limit edit's text changed: rewritten as its integer value.
    virtual void OnAlarmTextChanged(AlarmSide side);
    // An alarm check box clicked (the form holds its new state).
    virtual void OnAlarmCheckClicked(AlarmSide side) = 0;
    // Form().selectedChannel changed: the unit list and the alarm controls follow.
    virtual void OnChannelSelected() = 0;
    // The unit list's selection changed.
    void OnUnitSelected(int unitListIndex);

    // The "Select Channel" list, and the catalogue channel of each of its items.
    const QStringList& ChannelNames() const { return m_channelNames; }
    // The catalogue channel the selection shows (channel 0 when the list is empty).
    int SelectedChannel() const;
    // The "Unit" list of the selected channel: its non-empty unit names.
    QStringList UnitNames() const;
    // The log capacity the log-time read-out is computed with.
    virtual std::uint32_t LogCapacity() const;

    // OK pressed with a logger open. (Without one, the dialog only closes.)
    virtual OkOutcome Ok(const ClockTime& now) const = 0;

protected:
    explicit SettingsLogic(const ModelInfo& model);

    // Shared steps of Load.
    void LoadTiming(const RememberedReader& r, int defaultDateFormat, const ClockTime& now);
    void ListChannels(const std::vector<int>& channels);
    // "CHANNELUNIT" of each channel; an index outside the channel's unit list reads as 0.
    void LoadUnits(const RememberedReader& r, const std::vector<int>& channels);
    // "DATEFORMAT", "SAMPRATE", "TIMEUNIT".
    void RememberTiming(RememberedWriter& w) const;
    // The integer values of the two limit edits as shown.
    int ShownHigh() const;
    int ShownLow() const;
    std::optional<SettingsFrame> Frame(const ClockTime& now) const;
    // A limit that does not fit the model's field: the dialog stays open with a message
    // naming the range in the channel's unit. Nothing when it fits.
    std::optional<OkOutcome> RefuseUnfitLimit(AlarmSide side, int listIndex, int channel,
                                              std::int64_t value) const;

    QString m_modelCode;
    const ModelInfo& m_model;
    LoggerSettings m_form;
    AlarmControls m_controls;
    QStringList m_channelNames;
    std::vector<int> m_channels;
};

// The 590 family's per-channel alarms: the check boxes and limit edits show the selected
// channel, and every change is stored into that channel.
class ChannelAlarmSettingsLogic : public SettingsLogic {
public:
    void OnAlarmTextChanged(AlarmSide side) override;
    void OnAlarmCheckClicked(AlarmSide side) override;

protected:
    using SettingsLogic::SettingsLogic;

    // Loads the unit and the four alarm entries of every listed channel.
    void LoadChannels(const RememberedReader& r);
    void RememberChannels(RememberedWriter& w) const;
    // Copies the selected channel's switches and limits into the shown controls.
    void ShowSelectedChannel();
    // The switches decide whether the limit edits are enabled.
    void EnableEditsBySwitches();
    // OK's check of every listed channel, the shown one first: each limit must fit its
    // field and high must be above low, else the dialog stays open with a message that
    // names the channel.
    std::optional<OkOutcome> RefuseUnsendableLimits() const;
};

} // namespace qdl
