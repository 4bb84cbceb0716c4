#include "instrumentopener.h"

#include "devicepath.h"

#include <cerrno>
#include <system_error>

namespace qdl {

QString DevicePathOf(const InstrumentRecord& record) {
    if (!record.devicePath.isEmpty())
        return record.devicePath;
    return DevicePathForPort(record.comPort);
}

int OpenInstrumentPort(IInstrumentPort& port, InstrumentRecord& record) {
    port.Close();
    const ModelInfo* model = record.Model();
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
    return error == EACCES || error == EBUSY;
}

QString OpenFailureMessage(const QString& devicePath, int error) {
    QString text = QStringLiteral("Warning:Can't open ") + devicePath + u'!';
    if (error == 0)
        return text;
    text += u'\n' + QString::fromStdString(std::generic_category().message(error)) + u'.';
    if (error == EACCES || error == EPERM)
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
