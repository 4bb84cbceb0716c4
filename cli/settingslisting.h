// The settings configure is about to write, as readable lines: every field of the model's
// settings dialog with its unit, and where each value came from.
#pragma once

#include "settingslogic.h"

#include <QCommandLineParser>
#include <QStringList>

namespace qdl::cli {

// Where the values not given as options come from.
enum class Origin { Remembered, Default };

QStringList SettingsListing(const SettingsLogic& logic, const QString& instrumentName,
                            const QCommandLineParser& parser, Origin others);

} // namespace qdl::cli
