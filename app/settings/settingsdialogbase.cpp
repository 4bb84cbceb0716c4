/*
 * Implements what the settings dialogs share. The builders create the common groups and keep their
 * controls in members; the derived constructor then calls Initialize, which loads remembered
 * values into the logic, fills the lists and pushes the form. Each change handler runs through
 * Handle, which pulls every control into the logic's form, runs one logic step and pushes the form
 * back. m_pushing keeps Push's own signals from re-entering, and m_inMessage keeps handlers and
 * clock ticks out while a message box runs. OnOk pulls, asks the logic for an outcome, then shows
 * refusals and messages, sends the frame, writes the remembered values and closes as that outcome
 * says.
 */
#include "settingsdialogbase.h"

#include "buddyspinbutton.h"
#include "ids.h"
#include "inifile.h"
#include "numedit.h"
#include "radiofocus.h"
#include "rememberedsettings.h"
#include "settingsrules.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qdl {

namespace dlg = ids::settingsdlg;

void SetEditText(QLineEdit* edit, const QString& text) {
    if (edit->text() != text)
        edit->setText(text);
}

SettingsDialogBase::SettingsDialogBase(std::unique_ptr<SettingsLogic> logic, SettingsDialogEnv env,
                                       QWidget* parent)
    : QDialog(parent), m_logic(std::move(logic)), m_env(std::move(env)) {
    // A caller may hand over an empty clock; Now() calls it unguarded, so it falls back to the PC
    // clock.
    if (!m_env.clock)
        m_env.clock = CurrentClockTime;
    setWindowTitle(QStringLiteral("Datalogger Setting"));
    // Started only by Initialize; it is stopped when a frame is sent and in done.
    m_clockTimer.setInterval(ids::kClockPeriodMs);
    connect(&m_clockTimer, &QTimer::timeout, this, &SettingsDialogBase::OnClockTick);
}

SettingsDialogBase::~SettingsDialogBase() = default;

void SettingsDialogBase::Initialize() {
    // m_ready is still false here, so any signal raised by filling the lists or by the first Push
    // is ignored by Handle.
    m_logic->Load(IniFile(RememberedSettingsPath()).Read(), Now());
    m_pushing = true;
    m_channel->clear();
    m_channel->addItems(m_logic->ChannelNames());
    m_pushing = false;
    // The units come before Push, since Push selects a unit index that needs the list's items;
    // they depend on the selected channel loaded just above.
    FillUnits();
    Push();
    // From here on, user edits reach the logic.
    m_ready = true;
    m_clockTimer.start();
}

void SettingsDialogBase::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The clock above it is a read-out; the user starts where a value can be typed.
    if (!m_focusPlaced) {
        m_focusPlaced = true;
        // m_rate exists because each dialog builds the sampling group before Initialize.
        m_rate->setFocus(Qt::OtherFocusReason);
    }
}

void SettingsDialogBase::OnClockTick() {
    // A message box of this dialog is open: its own event loop keeps the timer running,
    // and a second box on top of the first helps nobody.
    if (m_inMessage)
        return;
    Handle([this] { m_logic->UpdateClock(Now()); });
}

// Only the edits, lists and switches are copied; the radio groups write the form in their own
// click handlers. This base version never refuses, and checked switches become 1, unchecked 0.
bool SettingsDialogBase::Pull() {
    LoggerSettings& f = m_logic->Form();
    f.currentTimeText = m_currentTime->text();
    f.dateFormat = m_dateFormat->currentIndex();
    f.sampleRateText = m_rate->text();
    f.timeUnit = m_timeUnit->currentIndex();
    f.logTimeText = m_logTime->text();
    f.selectedChannel = m_channel->currentIndex();
    f.highAlarmEnabled = m_highCheck->isChecked() ? 1 : 0;
    f.lowAlarmEnabled = m_lowCheck->isChecked() ? 1 : 0;
    f.highAlarm = m_highEdit->text();
    f.lowAlarm = m_lowEdit->text();
    return true;
}

void SettingsDialogBase::Push() {
    // The flag is saved and restored rather than cleared, so a Push inside another guarded stretch
    // leaves the outer guard in place.
    const bool wasPushing = m_pushing;
    m_pushing = true;
    const LoggerSettings& f = m_logic->Form();
    SetEditText(m_currentTime, f.currentTimeText);
    m_dateFormat->setCurrentIndex(f.dateFormat);
    SetEditText(m_rate, f.sampleRateText);
    m_timeUnit->setCurrentIndex(f.timeUnit);
    SetEditText(m_logTime, f.logTimeText);
    // An empty channel list gets no index set.
    if (m_channel->count() > 0)
        m_channel->setCurrentIndex(f.selectedChannel);
    // The unit index comes from the logic's own selected channel, so it does not depend on the
    // combo box's index being valid.
    m_unit->setCurrentIndex(f.unitIndex[m_logic->SelectedChannel()]);
    m_highCheck->setChecked(f.highAlarmEnabled != 0);
    m_lowCheck->setChecked(f.lowAlarmEnabled != 0);
    SetEditText(m_highEdit, f.highAlarm);
    SetEditText(m_lowEdit, f.lowAlarm);
    // Which alarm controls are enabled is recomputed by the logic and applied on every push.
    const AlarmControls& c = m_logic->Controls();
    m_highCheck->setEnabled(c.highCheck);
    m_lowCheck->setEnabled(c.lowCheck);
    m_highEdit->setEnabled(c.highEdit);
    m_lowEdit->setEnabled(c.lowEdit);
    CheckRadio(m_memory, f.overwriteWhenFull);
    CheckRadio(m_start, f.autoStart);
    // m_led is null unless BuildLedGroup was called.
    if (m_led)
        CheckRadio(m_led, f.ledFlashCycle);
    m_pushing = wasPushing;
}

void SettingsDialogBase::Handle(const std::function<void()>& step) {
    // Ignored before Initialize finishes, while Push is writing controls (their change signals
    // would loop back here), and while a message box is open.
    if (!m_ready || m_pushing || m_inMessage)
        return;
    // A refused value has been answered with its message; the handler goes on with the
    // values as far as they were taken, and the push shows them.
    Pull();
    step();
    Push();
}

// Refilling the list fires currentIndexChanged; the guard keeps that from calling OnUnitSelected
// with the index of a list being rebuilt.
void SettingsDialogBase::FillUnits() {
    const bool wasPushing = m_pushing;
    m_pushing = true;
    m_unit->clear();
    m_unit->addItems(m_logic->UnitNames());
    m_unit->setCurrentIndex(m_logic->Form().unitIndex[m_logic->SelectedChannel()]);
    m_pushing = wasPushing;
}

void SettingsDialogBase::ShowMessage(const QString& text, MessageIcon icon) {
    // Without a sink the message is dropped and the caller carries on as if it had been shown.
    if (!m_env.messages)
        return;
    m_inMessage = true;
    m_env.messages->ShowMessage(text, icon);
    m_inMessage = false;
}

void SettingsDialogBase::OnOk() {
    // With no logger open, OK closes without pulling, sending or remembering anything.
    if (!m_env.sendFrame) {
        accept();
        return;
    }
    // The values would go into a dead line and be remembered as the logger's own.
    if (m_env.instrumentPresent && !m_env.instrumentPresent()) {
        ShowMessage(QStringLiteral("The datalogger was removed; the settings were not written."),
                    MessageIcon::Warning);
        reject();
        return;
    }
    // The frame carries what the controls show, also a value typed within the last second
    // that no handler has taken yet (the alarm delay has no change handler).
    if (!m_ready || !Pull())
        return;
    const OkOutcome outcome = m_logic->Ok(Now());
    // The refused value is put on screen before its message, so the box sits over it.
    if (!outcome.closeDialog && outcome.refusal)
        ShowRefused(*outcome.refusal);
    if (!outcome.message.isEmpty())
        ShowMessage(outcome.message, MessageIcon::Warning);
    // The steps below run independently: a frame can be sent and remembered even when the dialog
    // stays open. The clock stops before the send and is not restarted.
    if (outcome.frame) {
        m_clockTimer.stop();
        m_env.sendFrame(outcome.frame->Sent());
    }
    // A failed write is reported, but it does not stop the dialog from closing when the outcome
    // says so.
    if (!outcome.remember.empty())
        if (const FileResult r = IniFile(RememberedSettingsPath()).Write(outcome.remember); !r.ok)
            ShowMessage(r.message + QStringLiteral("\nThe values were not remembered."),
                        MessageIcon::Warning);
    if (outcome.closeDialog)
        accept();
}

void SettingsDialogBase::ShowRefused(const OkRefusal& refusal) {
    // A listIndex outside the list, such as -1, leaves the channel as it is.
    if (refusal.listIndex >= 0 && refusal.listIndex < m_channel->count())
        m_channel->setCurrentIndex(refusal.listIndex); // its handler shows that channel
    // Fields other than the two alarm limits select no edit here; derived dialogs handle their
    // own.
    CNumEdit* edit = refusal.field == OkRefusal::Field::LowAlarm    ? m_lowEdit
                     : refusal.field == OkRefusal::Field::HighAlarm ? m_highEdit
                                                                    : nullptr;
    // A hidden or disabled edit, such as the general dialog's low alarm edit, is not focused.
    if (edit && edit->isEnabled() && edit->isVisible()) {
        edit->setFocus();
        edit->selectAll();
    }
}

void SettingsDialogBase::done(int result) {
    // accept, reject and closing by Escape all pass through done, so the timer stops on every way
    // out.
    m_clockTimer.stop();
    QDialog::done(result);
}

QGroupBox* SettingsDialogBase::BuildTimeGroup() {
    auto* box = new QGroupBox(QStringLiteral("Time Setting"));
    auto* form = new QFormLayout(box);
    m_currentTime = NamedControl(new QLineEdit, dlg::kCurrentTime);
    m_currentTime->setReadOnly(true);
    // Wide enough for a date and time in the two-digit pattern, plus 16 pixels of frame.
    m_currentTime->setMinimumWidth(
        m_currentTime->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00 00:00:00")) + 16);
    m_dateFormat = NamedControl(new QComboBox, dlg::kDateFormat);
    m_dateFormat->addItems(DateFormatNames());
    form->addRow(QStringLiteral("Current Time"), m_currentTime);
    form->addRow(QStringLiteral("Date Format"), m_dateFormat);
    connect(m_dateFormat, &QComboBox::currentIndexChanged, this,
            [this] { Handle([this] { m_logic->UpdateClock(Now()); }); });
    return box;
}

QGroupBox* SettingsDialogBase::BuildSamplingGroup() {
    auto* box = new QGroupBox(QStringLiteral("Sampling Setting"));
    auto* form = new QFormLayout(box);
    m_rate = NamedControl(new CNumEdit, dlg::kSampleRate);
    // Six digits plus 16 pixels of frame.
    m_rate->setMaximumWidth(m_rate->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);
    m_rateSpin = NamedControl(new BuddySpinButton(m_rate), dlg::kRateSpin);
    m_rateSpin->SetRange(dlg::kRateSpinMin, dlg::kRateSpinMax);
    m_timeUnit = NamedControl(new QComboBox, dlg::kTimeUnit);
    m_timeUnit->addItems(TimeUnitNames());
    auto* rateRow = new QHBoxLayout;
    rateRow->setSpacing(2);
    rateRow->addWidget(m_rate);
    rateRow->addWidget(m_rateSpin);
    rateRow->addSpacing(6);
    rateRow->addWidget(m_timeUnit);
    rateRow->addStretch();
    m_logTime = NamedControl(new QLineEdit, dlg::kLogTime);
    m_logTime->setReadOnly(true);
    // Room for the longest read-out: 60 seconds on a 590B without humidity.
    m_logTime->setMinimumWidth(m_logTime->fontMetrics().horizontalAdvance(
                                   QStringLiteral("000Day 00Hour 00Minute 00Second")) +
                               16);
    // The rate's row is a layout, which the form cannot make the label's buddy.
    auto* rateLabel = new QLabel(QStringLiteral("Sampling Rate"));
    rateLabel->setBuddy(m_rate);
    m_timeUnit->setAccessibleName(QStringLiteral("Time Unit"));
    m_rateSpin->SetAccessibleNames(QStringLiteral("Increase Sampling Rate"),
                                   QStringLiteral("Decrease Sampling Rate"));
    form->addRow(rateLabel, rateRow);
    form->addRow(QStringLiteral("log Time"), m_logTime);
    // Both the rate text and the time unit feed the same logic step.
    const auto rateChanged = [this] { Handle([this] { m_logic->OnRateOrUnitChanged(); }); };
    connect(m_rate, &QLineEdit::textChanged, this, rateChanged);
    connect(m_timeUnit, &QComboBox::currentIndexChanged, this, rateChanged);
    return box;
}

QGroupBox* SettingsDialogBase::BuildAlarmGroup(const QString& highText, const QString& lowText,
                                               QGridLayout** gridOut) {
    auto* box = new QGroupBox(QStringLiteral("Alarm Setting"));
    auto* grid = new QGridLayout(box);
    m_channel = NamedControl(new QComboBox, dlg::kSelectChannel);
    m_unit = NamedControl(new QComboBox, dlg::kUnit);
    m_highCheck = NamedControl(new QCheckBox(highText), dlg::kHighCheck);
    m_highEdit = NamedControl(new CNumEdit, dlg::kHighEdit);
    m_lowCheck = NamedControl(new QCheckBox(lowText), dlg::kLowCheck);
    m_lowEdit = NamedControl(new CNumEdit, dlg::kLowEdit);
    auto* channelLabel = new QLabel(QStringLiteral("Select Channel"));
    channelLabel->setBuddy(m_channel);
    auto* unitLabel = new QLabel(QStringLiteral("Unit"));
    unitLabel->setBuddy(m_unit);
    // The edits are named after their switches, not after the group around them.
    m_highEdit->setAccessibleName(QStringLiteral("High Alarm Limit"));
    m_lowEdit->setAccessibleName(QStringLiteral("Low Alarm Limit"));
    grid->addWidget(channelLabel, 0, 0);
    grid->addWidget(m_channel, 0, 1);
    grid->addWidget(unitLabel, 1, 0);
    grid->addWidget(m_unit, 1, 1);
    grid->addWidget(m_highCheck, 2, 0);
    grid->addWidget(m_highEdit, 2, 1);
    grid->addWidget(m_lowCheck, 3, 0);
    grid->addWidget(m_lowEdit, 3, 1);
    grid->setColumnStretch(1, 1);
    // OnChannelSelected runs first so FillUnits lists the new channel's units; Handle's push then
    // selects that channel's remembered unit.
    connect(m_channel, &QComboBox::currentIndexChanged, this, [this] {
        Handle([this] {
            m_logic->OnChannelSelected();
            FillUnits();
        });
    });
    connect(m_unit, &QComboBox::currentIndexChanged, this,
            [this](int index) { Handle([this, index] { m_logic->OnUnitSelected(index); }); });
    // clicked fires only on user action, not on Push's setChecked, so the form's switch values
    // change only through the logic.
    connect(m_highCheck, &QCheckBox::clicked, this,
            [this] { Handle([this] { m_logic->OnAlarmCheckClicked(AlarmSide::High); }); });
    connect(m_lowCheck, &QCheckBox::clicked, this,
            [this] { Handle([this] { m_logic->OnAlarmCheckClicked(AlarmSide::Low); }); });
    connect(m_highEdit, &QLineEdit::textChanged, this,
            [this] { Handle([this] { m_logic->OnAlarmTextChanged(AlarmSide::High); }); });
    connect(m_lowEdit, &QLineEdit::textChanged, this,
            [this] { Handle([this] { m_logic->OnAlarmTextChanged(AlarmSide::Low); }); });
    if (gridOut)
        *gridOut = grid;
    return box;
}

QButtonGroup* SettingsDialogBase::RadioGroup(QGroupBox* box,
                                             const std::vector<std::pair<int, QString>>& buttons,
                                             Qt::Orientation orientation) {
    // Parented to the box, so the group is deleted along with it.
    auto* group = new QButtonGroup(box);
    QBoxLayout* layout = orientation == Qt::Horizontal
                             ? static_cast<QBoxLayout*>(new QHBoxLayout(box))
                             : static_cast<QBoxLayout*>(new QVBoxLayout(box));
    for (const auto& [id, text] : buttons) {
        auto* radio = new QRadioButton(text);
        layout->addWidget(radio);
        group->addButton(radio, id); // the button's id is the field's value
    }
    layout->addStretch();
    EnterRadioGroupOnChecked(group);
    return group;
}

void SettingsDialogBase::CheckRadio(QButtonGroup* group, int value) {
    // For example, the memory group holds ids 0 and 1, so button(2) is null and the loop below
    // runs instead.
    if (QAbstractButton* b = group->button(value)) {
        b->setChecked(true);
        return;
    }
    // A value outside the choices checks none of them.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons())
        b->setChecked(false);
    group->setExclusive(true);
}

QGroupBox* SettingsDialogBase::BuildMemoryGroup() {
    // Kept in a member so a derived dialog can hide or disable the whole group.
    m_memoryBox = new QGroupBox(QStringLiteral("When memory is full:"));
    m_memory = RadioGroup(
        m_memoryBox,
        {{0, QStringLiteral("Stop")}, {1, QStringLiteral("Continue&&overwrite oldest point")}},
        Qt::Vertical);
    NamedControl(m_memory->button(0), dlg::kMemoryStop);
    NamedControl(m_memory->button(1), dlg::kMemoryOverwrite);
    connect(m_memory, &QButtonGroup::idClicked, this,
            [this](int id) { m_logic->Form().overwriteWhenFull = id; });
    return m_memoryBox;
}

QGroupBox* SettingsDialogBase::BuildStartGroup() {
    auto* box = new QGroupBox(QStringLiteral("Start Method"));
    m_start = RadioGroup(box, {{1, QStringLiteral("Automatic")}, {0, QStringLiteral("Manual")}},
                         Qt::Vertical);
    NamedControl(m_start->button(1), dlg::kStartAutomatic);
    NamedControl(m_start->button(0), dlg::kStartManual);
    connect(m_start, &QButtonGroup::idClicked, this,
            [this](int id) { m_logic->Form().autoStart = id; });
    return box;
}

QGroupBox* SettingsDialogBase::BuildLedGroup() {
    auto* box = new QGroupBox(QStringLiteral("LED Flash Cycle Setup"));
    // Ids are the stored cycle values, so "No Light" is 0 although it is listed last.
    m_led = RadioGroup(box,
                       {{1, QStringLiteral("10s")},
                        {2, QStringLiteral("20s")},
                        {3, QStringLiteral("30s")},
                        {0, QStringLiteral("No Light")}},
                       Qt::Horizontal);
    NamedControl(m_led->button(1), dlg::kLed10s);
    NamedControl(m_led->button(2), dlg::kLed20s);
    NamedControl(m_led->button(3), dlg::kLed30s);
    NamedControl(m_led->button(0), dlg::kLedNoLight);
    connect(m_led, &QButtonGroup::idClicked, this,
            [this](int id) { m_logic->Form().ledFlashCycle = static_cast<std::uint8_t>(id); });
    return box;
}

QWidget* SettingsDialogBase::BuildButtons() {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    m_ok = NamedControl(new QPushButton(QStringLiteral("OK")), dlg::kOk);
    // Return in any edit presses OK.
    m_ok->setDefault(true);
    auto* cancel = NamedControl(new QPushButton(QStringLiteral("Cancel")), dlg::kCancel);
    layout->addWidget(m_ok);
    layout->addWidget(cancel);
    layout->addStretch();
    connect(m_ok, &QPushButton::clicked, this, &SettingsDialogBase::OnOk);
    // reject goes through done, which stops the clock.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    return column;
}

} // namespace qdl
