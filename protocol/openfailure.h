// The message shown when a logger's port cannot be opened, wherever it is opened.
#pragma once

#include <QString>

namespace qdl {

// "Warning:Can't open <device>!", then the system's reason and, where one is known, how
// to fix it (a forbidden port: the dialout group or the udev rule; a busy one: the
// programs that usually hold it).
QString OpenFailureMessage(const QString& devicePath, int error);

} // namespace qdl
