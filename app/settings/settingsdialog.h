// The settings dialogs' entry point for the main window ("Datalogger Setting").
#pragma once

#include "instrumentrecord.h"

#include <QWidget>
#include <cstdint>
#include <functional>
#include <span>

namespace qdl {
// Opens the settings dialog of the instrument's model, modal. On OK the frame is sent
// through sendFrame and the values are remembered, unless instrumentPresent (when given)
// says the logger is gone by then. False when the model takes no settings.
bool ExecSettingsDialog(QWidget* parent, const InstrumentRecord& instrument,
                        const std::function<void(std::span<const std::uint8_t>)>& sendFrame,
                        const std::function<bool()>& instrumentPresent = {});
} // namespace qdl
