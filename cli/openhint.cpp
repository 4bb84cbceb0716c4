/*
 * Builds the advice printed when a logger's serial port is refused. OfThisMachine gathers facts of
 * the running system, PermissionHint turns them into one sentence, and OpenFailureText joins that
 * sentence to the shared open-failure message and prefixes every line. The context is a plain
 * value, so PermissionHint can be given any candidates and seat flag.
 */
#include "openhint.h"

#include "openfailure.h"

#include <QFileInfo>
#include <cerrno>

namespace qdl::cli {

PermissionContext PermissionContext::OfThisMachine() {
    PermissionContext context;
    // The /etc folder comes first, so when the rule sits in several places the hint names that
    // copy.
    for (const char* folder :
         {"/etc/udev/rules.d/", "/usr/lib/udev/rules.d/", "/lib/udev/rules.d/"})
        context.ruleCandidates << QLatin1StringView(folder) + QLatin1StringView(kUdevRuleName);
    // An empty XDG_SEAT counts as no seat, just like an unset one.
    context.seatSession = !qEnvironmentVariableIsEmpty("XDG_SEAT");
    return context;
}

QString PermissionHint(const PermissionContext& context) {
    QString installed;
    for (const QString& candidate : context.ruleCandidates)
        if (QFileInfo::exists(candidate)) {
            installed = candidate;
            break;
        }
    const QString dialout =
        QStringLiteral("add the user to the dialout group ('sudo adduser $USER dialout'), then "
                       "log in again");
    // The first existing candidate chooses the case: none gives install advice, a rule without a
    // seat points to the dialout group, and a rule with a seat asks for a replug. Every case ends
    // with the dialout alternative and a full stop.
    if (installed.isEmpty())
        return QStringLiteral("Install the udev rule %1 (package quorvane-datalogger-cli) "
                              "into /etc/udev/rules.d, then plug the logger in again; or ")
                   .arg(QLatin1StringView(kUdevRuleName)) +
               dialout + u'.';
    if (!context.seatSession)
        return QStringLiteral("The udev rule %1 gives the port to the user at the desktop only; "
                              "outside a desktop session (ssh, cron, a service) ")
                   .arg(installed) +
               dialout + u'.';
    return QStringLiteral("The udev rule %1 is installed: unplug the logger and plug it in "
                          "again so that it applies; or ")
               .arg(installed) +
           dialout + u'.';
}

QString OpenFailureText(const QString& devicePath, int error, const PermissionContext& context) {
    return WithProgramPrefix(OpenFailureMessage(devicePath, error, PermissionHint(context)));
}

QString WithProgramPrefix(const QString& text) {
    QStringList lines = text.split(u'\n');
    for (QString& line : lines)
        line.prepend(QStringLiteral("datalogger-cli: "));
    return lines.join(u'\n');
}

} // namespace qdl::cli
