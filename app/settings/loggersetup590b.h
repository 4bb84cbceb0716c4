// The cold-chain settings dialog (590B): the LED-cycle dialog's per-channel alarms, plus
// the alarm delay in the current time unit and whether humidity is recorded.
#pragma once

#include "settingsdialogbase.h"

class QButtonGroup;
class QLabel;

namespace qdl {

class ColdChainSettingsLogic;

class C590BLoggerSETUP : public SettingsDialogBase {
    Q_OBJECT
public:
    C590BLoggerSETUP(const ModelInfo& model, SettingsDialogEnv env, QWidget* parent = nullptr);

protected:
    // Every pull also reads the delay edit; a refused delay stops the pull there.
    bool Pull() override;
    void Push() override;
    // Also puts the user on a refused delay.
    void ShowRefused(const OkRefusal& refusal) override;

private:
    ColdChainSettingsLogic& m_coldChain;
    QLineEdit* m_delay = nullptr;
    QLabel* m_delayUnit = nullptr;
    QButtonGroup* m_humidity = nullptr;
    bool m_delayRefused = false;
};

} // namespace qdl
