/*
 * Lays out the LED-cycle settings dialog in three columns over the model's LedCycleSettingsLogic.
 * The left column holds the time, sampling, LED and start groups, the middle column holds the
 * alarm and memory groups, and the third holds the buttons. Initialize runs once every group is in
 * place, and FitDialogBody runs last on the finished body.
 */
#include "loggerlsetdlg.h"

#include "ledcyclesettingslogic.h"
#include "screenfit.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qdl {

CLoggerLSetDlg::CLoggerLSetDlg(const ModelInfo& model, SettingsDialogEnv env, QWidget* parent)
    : SettingsDialogBase(std::make_unique<LedCycleSettingsLogic>(model), std::move(env), parent) {
    auto* body = new QWidget;
    auto* columns = new QHBoxLayout(body);
    auto* left = new QVBoxLayout;
    left->addWidget(BuildTimeGroup());
    left->addWidget(BuildSamplingGroup());
    left->addWidget(BuildLedGroup());
    left->addWidget(BuildStartGroup());
    left->addStretch();
    auto* middle = new QVBoxLayout;
    middle->addWidget(BuildAlarmGroup(QStringLiteral("High Alarm Available"),
                                      QStringLiteral("Low Alarm Available")));
    // The overwrite choice is kept as remembered, without a control to change it.
    middle->addWidget(BuildMemoryGroup());
    // The memory group is still built, but it is both disabled and hidden, so the user cannot
    // change the overwrite choice.
    m_memoryBox->setEnabled(false);
    m_memoryBox->hide();
    middle->addStretch();
    columns->addLayout(left);
    columns->addLayout(middle);
    columns->addWidget(BuildButtons());
    // Every group and the buttons exist by this point.
    Initialize();
    FitDialogBody(this, body);
}

} // namespace qdl
