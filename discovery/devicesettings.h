// Where the loggers are looked for: the sysfs tree that lists them and the pattern that
// names their device nodes. Read from the user's environment once when a program starts;
// the demo hands its own private tree and links instead.
#pragma once

#include "devicepath.h"

#include <QString>

namespace qdl {

struct DeviceSettings {
    QString sysfsRoot = QStringLiteral("/sys");
    QString portPattern = QString::fromLatin1(kDefaultPortPattern);

    // $DATALOGGER_SYSFS_ROOT and $DATALOGGER_PORT_PATTERN where set (a pattern without
    // "%d" cannot tell ports apart and gives the default), the system's places otherwise.
    static DeviceSettings FromEnvironment();

    // The device node of port number n.
    QString DevicePath(int n) const;
};

} // namespace qdl
