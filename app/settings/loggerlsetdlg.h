// The LED-cycle settings dialog (590QX, V7260): alarm limits and switches per
// thermocouple channel and the LED flash cycle.
#pragma once

#include "settingsdialogbase.h"

namespace qdl {

class CLoggerLSetDlg : public SettingsDialogBase {
    Q_OBJECT
public:
    CLoggerLSetDlg(const ModelInfo& model, SettingsDialogEnv env, QWidget* parent = nullptr);
};

} // namespace qdl
