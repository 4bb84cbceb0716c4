// What the three settings dialogs share: the logic they adapt, the time and sampling
// groups, the alarm group's controls, the start, memory-full and LED choices, the clock
// read-out (timer 1, every second), and OK and Cancel. Every handler moves the controls
// into the logic's form (pull), calls the logic, and moves the form back (push); the
// rules themselves live in the logic classes.
#pragma once

#include "clocktime.h"
#include "ids.h"
#include "sessionhost.h"
#include "settingslogic.h"

#include <QAbstractButton>
#include <QDialog>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace qdl {

class CNumEdit;
class BuddySpinButton;

// What a dialog needs from the program around it.
struct SettingsDialogEnv {
    // Hands the frame to the session; empty when no logger is open (OK then only closes).
    std::function<void(std::span<const std::uint8_t>)> sendFrame;
    // Whether the logger the dialog was opened for is still the open instrument; empty:
    // always. Once it is gone, OK writes nothing.
    std::function<bool()> instrumentPresent;
    // The dialog's message boxes; must outlive the dialog.
    IMessageSink* messages = nullptr;
    // The PC's local clock.
    std::function<ClockTime()> clock = CurrentClockTime;
};

class SettingsDialogBase : public QDialog {
    Q_OBJECT
public:
    ~SettingsDialogBase() override;

    const SettingsLogic& Logic() const { return *m_logic; }
    bool ClockRunning() const { return m_clockTimer.isActive(); }
    // Timer 1's tick: pull, refresh the clock read-out, push.
    void OnClockTick();

protected:
    SettingsDialogBase(std::unique_ptr<SettingsLogic> logic, SettingsDialogEnv env,
                       QWidget* parent);

    // Called by the derived constructor once its controls exist: loads the remembered
    // values, pushes them and starts the clock.
    void Initialize();
    // Controls into the form; false when a control's value was refused (the message is
    // shown then). The derived dialogs add their own controls.
    virtual bool Pull();
    // The form into the controls.
    virtual void Push();

    // Builders of the shared groups; each keeps its controls in the members below.
    QGroupBox* BuildTimeGroup();
    QGroupBox* BuildSamplingGroup();
    // The alarm group's grid: channel and unit lists, the two switches with their edits.
    QGroupBox* BuildAlarmGroup(const QString& highText, const QString& lowText,
                               QGridLayout** grid = nullptr);
    QGroupBox* BuildMemoryGroup();
    QGroupBox* BuildStartGroup();
    QGroupBox* BuildLedGroup();
    // OK and Cancel, stacked, for the right-hand column.
    QWidget* BuildButtons();

    // A pair or set of radio buttons bound to a field by their ids (the field's values).
    QButtonGroup* RadioGroup(QGroupBox* box, const std::vector<std::pair<int, QString>>& buttons,
                             Qt::Orientation orientation);
    static void CheckRadio(QButtonGroup* group, int value);
    // Runs a change handler: pull, the step, push; nothing while pushing or before the
    // controls exist.
    void Handle(const std::function<void()>& step);
    void ShowMessage(const QString& text, MessageIcon icon);
    ClockTime Now() const { return m_env.clock(); }

    void done(int result) override;
    void showEvent(QShowEvent* event) override;
    // OK refused a value: shows its channel and puts the user on its edit.
    virtual void ShowRefused(const OkRefusal& refusal);

    SettingsLogic& logic() { return *m_logic; }

    QLineEdit* m_currentTime = nullptr;
    QComboBox* m_dateFormat = nullptr;
    CNumEdit* m_rate = nullptr;
    BuddySpinButton* m_rateSpin = nullptr;
    QComboBox* m_timeUnit = nullptr;
    QLineEdit* m_logTime = nullptr;
    QComboBox* m_channel = nullptr;
    QComboBox* m_unit = nullptr;
    QCheckBox* m_highCheck = nullptr;
    CNumEdit* m_highEdit = nullptr;
    QCheckBox* m_lowCheck = nullptr;
    CNumEdit* m_lowEdit = nullptr;
    QGroupBox* m_memoryBox = nullptr;
    QButtonGroup* m_memory = nullptr;
    QButtonGroup* m_start = nullptr;
    QButtonGroup* m_led = nullptr;
    QPushButton* m_ok = nullptr;

private:
    void OnOk();
    void FillUnits();

    std::unique_ptr<SettingsLogic> m_logic;
    SettingsDialogEnv m_env;
    QTimer m_clockTimer;
    bool m_ready = false;
    bool m_pushing = false;
    bool m_inMessage = false;
    bool m_focusPlaced = false;
};

// Sets an edit's text only when it differs, so the caret stays where the user types.
void SetEditText(QLineEdit* edit, const QString& text);

// Names a control by its id's readable name, as tests and the rest of the program find it.
template <class W> W* NamedControl(W* widget, ids::settingsdlg::Name id) {
    widget->setObjectName(id.name);
    return widget;
}

} // namespace qdl
