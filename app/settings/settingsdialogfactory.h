// The dialog of a model's family, built but not shown, for the entry point and for tests.
#pragma once

#include "instrumentrecord.h"
#include "settingsdialogbase.h"

#include <memory>

namespace qdl {

// CLoggerSetDlg, CLoggerLSetDlg or C590BLoggerSETUP by the model's catalogue entry;
// nullptr for a model that takes no settings frame.
std::unique_ptr<SettingsDialogBase> CreateSettingsDialog(const InstrumentRecord& instrument,
                                                         SettingsDialogEnv env,
                                                         QWidget* parent = nullptr);

} // namespace qdl
