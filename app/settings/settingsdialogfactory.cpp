/*
 * Builds the settings dialog class named by the instrument's catalogue entry, unshown, handing it
 * the model, the environment and the parent.
 */
#include "settingsdialogfactory.h"

#include "loggerlsetdlg.h"
#include "loggersetdlg.h"
#include "loggersetup590b.h"
#include "settingsframe.h"

namespace qdl {

std::unique_ptr<SettingsDialogBase> CreateSettingsDialog(const InstrumentRecord& instrument,
                                                         SettingsDialogEnv env, QWidget* parent) {
    const ModelInfo* model = instrument.Model();
    // A model missing from the catalogue, or one that takes no settings frame, yields nullptr
    // before any dialog is made.
    if (!model || !TakesSettingsFrame(instrument.modelCode))
        return nullptr;
    switch (model->settingsDialog) {
    case SettingsDialogKind::LedCycle:
        return std::make_unique<CLoggerLSetDlg>(*model, std::move(env), parent);
    case SettingsDialogKind::ColdChain:
        return std::make_unique<C590BLoggerSETUP>(*model, std::move(env), parent);
    case SettingsDialogKind::General:
        break;
    }
    // General, and any kind the switch leaves out, falls through to the general dialog.
    return std::make_unique<CLoggerSetDlg>(*model, std::move(env), parent);
}

} // namespace qdl
