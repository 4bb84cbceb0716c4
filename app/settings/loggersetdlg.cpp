/*
 * Builds the general settings dialog on a GeneralSettingsLogic. Its left column holds the shared
 * time, sampling and memory groups, an auto power-off choice beside the start choice, and the
 * alarm group with its low switch and edit hidden; OK and Cancel sit to the right. The power
 * radios write the form directly, and Push checks them back from it. When the logic keeps a pinned
 * window, the dialog gets a fixed size, moves to the screen's top-left corner on show, and keeps
 * its body at least at its size hint on resize; otherwise FitDialogBody sizes it.
 */
#include "loggersetdlg.h"

#include "generalsettingslogic.h"
#include "ids.h"
#include "numedit.h"
#include "screenfit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace qdl {

namespace dlg = ids::settingsdlg;

CLoggerSetDlg::CLoggerSetDlg(const ModelInfo& model, SettingsDialogEnv env, QWidget* parent)
    : SettingsDialogBase(std::make_unique<GeneralSettingsLogic>(model), std::move(env), parent),
      m_general(static_cast<GeneralSettingsLogic&>(logic())), m_body(new QWidget(this)) {
    auto* columns = new QHBoxLayout(m_body);
    auto* left = new QVBoxLayout;
    left->addWidget(BuildTimeGroup());
    left->addWidget(BuildSamplingGroup());
    left->addWidget(BuildMemoryGroup());

    auto* powerBox = new QGroupBox(QStringLiteral("Auto Power off"));
    m_power =
        RadioGroup(powerBox, {{1, QStringLiteral("On")}, {0, QStringLiteral("Off")}}, Qt::Vertical);
    NamedControl(m_power->button(1), dlg::kPowerOn);
    NamedControl(m_power->button(0), dlg::kPowerOff);
    // Written straight into the form, not through Handle: the base Pull never reads this group, so
    // the form keeps the last click until OK.
    connect(m_power, &QButtonGroup::idClicked, this,
            [this](int id) { logic().Form().autoPowerOff = id; });
    auto* choices = new QHBoxLayout;
    choices->addWidget(powerBox);
    choices->addWidget(BuildStartGroup());
    left->addLayout(choices);

    left->addWidget(
        BuildAlarmGroup(QStringLiteral("    High Alarm Available"), QStringLiteral("Low Alarm")));
    // The low alarm is not offered; its hidden controls still carry the remembered limit.
    m_lowCheck->hide();
    m_lowEdit->hide();
    left->addStretch();
    columns->addLayout(left);
    columns->addWidget(BuildButtons());

    // Initialize must come after every control exists, because its Push touches all of the base's
    // members.
    Initialize();

    if (Pinned()) {
        // Placed by hand: the window cuts the body off instead of squeezing it.
        setFixedSize(dlg::kPinnedWidth, dlg::kPinnedHeight);
        ShowAsFixedDialog(this);
    } else {
        FitDialogBody(this, m_body);
    }
}

bool CLoggerSetDlg::Pinned() const {
    return m_general.KeepsPinnedWindow();
}

void CLoggerSetDlg::Push() {
    SettingsDialogBase::Push();
    CheckRadio(m_power, logic().Form().autoPowerOff);
}

void CLoggerSetDlg::showEvent(QShowEvent* event) {
    SettingsDialogBase::showEvent(event);
    if (Pinned() && screen())
        move(screen()->availableGeometry().topLeft());
}

void CLoggerSetDlg::resizeEvent(QResizeEvent* event) {
    SettingsDialogBase::resizeEvent(event);
    if (Pinned()) {
        const QSize hint = m_body->sizeHint();
        // Width and height each take the larger of window and hint, so the body never shrinks
        // below what it needs.
        m_body->setGeometry(0, 0, std::max(width(), hint.width()),
                            std::max(height(), hint.height()));
    }
}

} // namespace qdl
