/*
 * Builds the settings from the environment, keeping "/sys" when DATALOGGER_SYSFS_ROOT is empty or
 * unset.
 */
#include "devicesettings.h"

#include "devicepath.h"

namespace qdl {

DeviceSettings DeviceSettings::FromEnvironment() {
    DeviceSettings settings;
    const QString root = qEnvironmentVariable("DATALOGGER_SYSFS_ROOT");
    if (!root.isEmpty())
        settings.sysfsRoot = root;
    settings.portPattern = PortPattern();
    return settings;
}

QString DeviceSettings::DevicePath(int n) const {
    return DevicePathFromPattern(portPattern, n);
}

} // namespace qdl
