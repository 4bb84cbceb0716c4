/*
 * Builds the warning for a port that would not open, followed by the errno's generic system text
 * and, for permission or busy errors, a hint on how to fix it.
 */
#include "openfailure.h"

#include <cerrno>
#include <system_error>

namespace qdl {

QString OpenFailureMessage(const QString& devicePath, int error, const QString& permissionHint) {
    QString text = QStringLiteral("Warning:Can't open ") + devicePath + u'!';
    // An error of 0 carries no reason, so only the warning line is returned.
    if (error == 0)
        return text;
    text += u'\n' + QString::fromStdString(std::generic_category().message(error)) + u'.';
    // EACCES and EPERM both get the permission hint; a non-empty permissionHint replaces the
    // general group-or-udev advice.
    if ((error == EACCES || error == EPERM) && !permissionHint.isEmpty())
        text += u'\n' + permissionHint;
    else if (error == EACCES || error == EPERM)
        text += QStringLiteral(
            "\nAdd your user to the dialout group (then log in again), or install the udev "
            "rule packaging/udev/60-quorvane-datalogger.rules into /etc/udev/rules.d.");
    else if (error == EBUSY)
        text += QStringLiteral("\nAnother program holds the port: usually ModemManager, brltty "
                               "(a braille display daemon) or a serial terminal. Close it or "
                               "stop that service, then open the logger again.");
    return text;
}

} // namespace qdl
