// The general settings dialog (K63, PHOTOPROBE): one alarm, offered for the CO2 channel
// only, and the automatic power-off.
#pragma once

#include "settingsdialogbase.h"

class QButtonGroup;

namespace qdl {

class GeneralSettingsLogic;

class CLoggerSetDlg : public SettingsDialogBase {
    Q_OBJECT
public:
    CLoggerSetDlg(const ModelInfo& model, SettingsDialogEnv env, QWidget* parent = nullptr);

protected:
    void Push() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool Pinned() const;

    GeneralSettingsLogic& m_general;
    QButtonGroup* m_power = nullptr;
    QWidget* m_body = nullptr;
};

} // namespace qdl
