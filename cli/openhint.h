// What the command line says when a logger's port cannot be opened: the shared message
// (device and reason), and for a forbidden port the fix that fits this machine, every line
// with the program's prefix.
#pragma once

#include <QString>
#include <QStringList>

namespace qdl::cli {

inline constexpr char kUdevRuleName[] = "60-quorvane-datalogger.rules";

struct PermissionContext {
    // The rule files that may be installed, the administrator's copy first.
    QStringList ruleCandidates;
    // The user sits at a seat (a desktop or a local console): the rule's access applies.
    // Over ssh, from cron or as a service it does not; the dialout group does.
    bool seatSession = false;

    // This machine: the system's udev folders and logind's XDG_SEAT.
    static PermissionContext OfThisMachine();
};

// How to get access to a forbidden port.
QString PermissionHint(const PermissionContext& context);

// The lines printed when the port at devicePath cannot be opened with the error (errno).
QString OpenFailureText(const QString& devicePath, int error, const PermissionContext& context);

// The text with the program's prefix on every line.
QString WithProgramPrefix(const QString& text);

} // namespace qdl::cli
