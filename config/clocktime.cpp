/*
 * Reads the system clock once and splits the local date and time into separate calendar fields.
 */
#include "clocktime.h"

#include <QDateTime>

namespace qdl {

ClockTime CurrentClockTime() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
}

} // namespace qdl
