/*
 * Builds device paths by putting a port number in place of the first "%d" of a pattern, taken from
 * the environment or the default when the variable lacks "%d".
 */
#include "devicepath.h"

#include <QtGlobal>

namespace qdl {

namespace {
const QString kDirective = QStringLiteral("%d");
}

QString PortPattern() {
    const QString pattern = qEnvironmentVariable(kPortPatternVariable);
    if (!pattern.contains(kDirective)) {
        return QString::fromLatin1(kDefaultPortPattern);
    }
    return pattern;
}

QString DevicePathFromPattern(const QString& pattern, int n) {
    QString path = pattern;
    qsizetype at = path.indexOf(kDirective);
    if (at < 0) {
        path = QString::fromLatin1(kDefaultPortPattern);
        at = path.indexOf(kDirective);
    }
    // For example, port 3 under "/dev/ttyUSB%d" gives "/dev/ttyUSB3".
    return path.replace(at, kDirective.size(), QString::number(n));
}

QString DevicePathForPort(int n) {
    return DevicePathFromPattern(PortPattern(), n);
}

} // namespace qdl
