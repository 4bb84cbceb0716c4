/*
 * Runs one settings dialog modally. It fills the environment with the caller's callbacks and a
 * local message sink, lets the factory build the dialog for the instrument, and reports false when
 * none is built.
 */
#include "settingsdialog.h"

#include "settingsdialogfactory.h"
#include "settingsmessageboxes.h"

namespace qdl {

bool ExecSettingsDialog(QWidget* parent, const InstrumentRecord& instrument,
                        const std::function<void(std::span<const std::uint8_t>)>& sendFrame,
                        const std::function<bool()>& instrumentPresent) {
    SettingsMessageBoxes messages;
    SettingsDialogEnv env;
    env.sendFrame = sendFrame;
    env.instrumentPresent = instrumentPresent;
    env.messages = &messages;
    const std::unique_ptr<SettingsDialogBase> dialog =
        CreateSettingsDialog(instrument, std::move(env), parent);
    if (!dialog)
        return false;
    // Only now does a parent exist, so the message boxes open over the dialog.
    messages.SetParent(dialog.get());
    dialog->exec();
    return true;
}

} // namespace qdl
