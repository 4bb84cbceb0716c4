// Opening one instrument's port and the message shown when that fails.
#pragma once

#include "instrumentport.h"
#include "instrumentrecord.h"
#include "openfailure.h"

#include <QString>

namespace qdl {

// Closes the port, opens the record's device at the model's line speed and, once open,
// fills the record's channel fields. Returns 0 or the errno of the failure (the record's
// channel fields are then left as they were).
int OpenInstrumentPort(IInstrumentPort& port, InstrumentRecord& record);

// The device path the record is opened at.
QString DevicePathOf(const InstrumentRecord& record);

// A failed open is worth retrying shortly after a device arrival: udev rules may still be
// setting permissions, or a program probing new ports may still hold it.
bool IsTransientOpenError(int error);

} // namespace qdl
