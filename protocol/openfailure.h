// The message shown when a logger's port cannot be opened, wherever it is opened.
#pragma once

#include <QString>

namespace qdl {

// "Warning:Can't open <device>!", then the system's reason and, where one is known, how
// to fix it (a forbidden port: the dialout group or the udev rule; a busy one: the
// programs that usually hold it). permissionHint, when given, is the fix for a forbidden
// port that fits the machine, in place of the general one.
QString OpenFailureMessage(const QString& devicePath, int error,
                           const QString& permissionHint = {});

} // namespace qdl
