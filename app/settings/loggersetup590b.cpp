/*
 * Builds the cold-chain dialog on a ColdChainSettingsLogic. The left column holds the time,
 * sampling, LED and start groups; the middle holds the alarm group, extended with a reminder row
 * for the delay edit and its unit label, and a humidity choice. Pull extends the base's pull with
 * the delay, judged by PullAlarmDelay, and the humidity radio. A refused delay shows its message,
 * sets m_delayRefused and returns false. Push writes delay, unit label and humidity back from the
 * form and, after a refusal, puts the user back on the delay edit.
 */
#include "loggersetup590b.h"

#include "coldchainsettingslogic.h"
#include "ids.h"
#include "screenfit.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace qdl {

namespace dlg = ids::settingsdlg;

C590BLoggerSETUP::C590BLoggerSETUP(const ModelInfo& model, SettingsDialogEnv env, QWidget* parent)
    : SettingsDialogBase(std::make_unique<ColdChainSettingsLogic>(model), std::move(env), parent),
      m_coldChain(static_cast<ColdChainSettingsLogic&>(logic())) {
    auto* body = new QWidget;
    auto* columns = new QHBoxLayout(body);
    auto* left = new QVBoxLayout;
    left->addWidget(BuildTimeGroup());
    left->addWidget(BuildSamplingGroup());
    left->addWidget(BuildLedGroup());
    left->addWidget(BuildStartGroup());
    left->addStretch();

    QGridLayout* alarmGrid = nullptr;
    // BuildAlarmGroup hands back its grid through the last argument, so rows can be added under
    // the base's rows 0 to 3.
    QGroupBox* alarm = BuildAlarmGroup(QStringLiteral("High Alarm Available"),
                                       QStringLiteral("Low Alarm Available"), &alarmGrid);
    auto* remind = new QGroupBox(QStringLiteral("When to remind"));
    auto* remindLayout = new QVBoxLayout(remind);
    auto* remindText = new QLabel(QStringLiteral("Out of cold chain range values for more than"));
    remindText->setWordWrap(true);
    m_delay = NamedControl(new QLineEdit, dlg::kAlarmDelay);
    remindText->setBuddy(m_delay);
    // Wide enough for seven digits plus 16 pixels of frame.
    m_delay->setMaximumWidth(m_delay->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) +
                             16);
    m_delayUnit = NamedControl(new QLabel(QStringLiteral("Seconds")), dlg::kDelayUnit);
    auto* delayRow = new QHBoxLayout;
    delayRow->addWidget(m_delay);
    delayRow->addWidget(m_delayUnit);
    delayRow->addStretch();
    remindLayout->addWidget(remindText);
    remindLayout->addLayout(delayRow);
    // Row 4, spanning both columns, is the first row free below the low alarm row.
    alarmGrid->addWidget(remind, 4, 0, 1, 2);

    auto* humidityBox = new QGroupBox(QStringLiteral("Whether to record relative humidity "));
    m_humidity = RadioGroup(humidityBox, {{0, QStringLiteral("No")}, {1, QStringLiteral("Yes")}},
                            Qt::Horizontal);
    NamedControl(m_humidity->button(0), dlg::kHumidityNo);
    NamedControl(m_humidity->button(1), dlg::kHumidityYes);
    connect(m_humidity, &QButtonGroup::idClicked, this,
            [this] { Handle([this] { m_coldChain.OnRecordHumidityChanged(); }); });

    auto* middle = new QVBoxLayout;
    middle->addWidget(alarm);
    middle->addWidget(humidityBox);
    // Neither shown, sent nor remembered here.
    middle->addWidget(BuildMemoryGroup());
    // The group must still be built, because the base Push calls CheckRadio on m_memory, which
    // would otherwise be null.
    m_memoryBox->setEnabled(false);
    m_memoryBox->hide();
    middle->addStretch();
    columns->addLayout(left);
    columns->addLayout(middle);
    columns->addWidget(BuildButtons());
    Initialize();
    FitDialogBody(this, body);
}

bool C590BLoggerSETUP::Pull() {
    SettingsDialogBase::Pull();
    // Read after the base pull, so the form already holds the other controls when the delay is
    // judged.
    const DelayPull delay = m_coldChain.PullAlarmDelay(m_delay->text());
    if (delay.result != DelayPull::Taken) {
        ShowMessage(delay.message, MessageIcon::Warning);
        // Inside a handler the false result is ignored, so the step and push still run; the push
        // rewrites the edit from the form and uses this flag to return focus.
        m_delayRefused = true;
        m_delay->setFocus();
        m_delay->selectAll();
        return false;
    }
    // checkedId is -1 when no button is checked; the form's value then stays as it was.
    if (const int id = m_humidity->checkedId(); id >= 0)
        logic().Form().recordHumidity = id;
    return true;
}

void C590BLoggerSETUP::ShowRefused(const OkRefusal& refusal) {
    SettingsDialogBase::ShowRefused(refusal);
    // Other fields are handled by the base call above, which leaves the alarm delay alone.
    if (refusal.field == OkRefusal::Field::AlarmDelay) {
        m_delay->setFocus();
        m_delay->selectAll();
    }
}

void C590BLoggerSETUP::Push() {
    SettingsDialogBase::Push();
    const LoggerSettings& f = logic().Form();
    SetEditText(m_delay, QString::number(f.alarmDelay));
    m_delayUnit->setText(f.delayUnitLabel);
    CheckRadio(m_humidity, f.recordHumidity);
    if (m_delayRefused) {
        // The user is sent back to the refused value, selected so it can be typed over.
        m_delayRefused = false;
        m_delay->setFocus();
        m_delay->selectAll();
    }
}

} // namespace qdl
