/*
 * Opens a record's port at its model's line speed, at the record's own device path or the path its
 * port number gives.
 */
#include "instrumentopener.h"

#include "devicepath.h"

#include <cerrno>

namespace qdl {

QString DevicePathOf(const InstrumentRecord& record) {
    if (!record.devicePath.isEmpty())
        return record.devicePath;
    return DevicePathForPort(record.comPort);
}

int OpenInstrumentPort(IInstrumentPort& port, InstrumentRecord& record) {
    port.Close();
    const ModelInfo* model = record.Model();
    // Without a known model there is no line speed: the result is EINVAL, and the port stays
    // closed.
    if (!model)
        return EINVAL;
    record.baudRate = model->lineSpeed;
    const int error = port.Open(DevicePathOf(record), record.baudRate);
    if (error != 0)
        return error;
    FillOnOpening(record);
    return 0;
}

bool IsTransientOpenError(int error) {
    // Only EACCES and EBUSY count; ENODEV and any other error fail at once.
    return error == EACCES || error == EBUSY;
}

} // namespace qdl
