// Finding the loggers: the serial ports behind a CP210x bridge, read from sysfs.
#pragma once

#include "devicesettings.h"
#include "instrumentrecord.h"

#include <QString>
#include <optional>
#include <vector>

namespace qdl {

// At most this many loggers are listed.
inline constexpr int kMaxInstruments = 100;

// One ttyUSB port driven by cp210x: its number and the bridge's USB serial string.
struct Cp210xPort {
    int portNumber = 0;
    QString instanceText; // model code, "_", serial number (as the bridge reports it)
};

// Every <root>/class/tty/ttyUSB<n> whose port device is driven by cp210x and whose USB
// device has a usable serial string, ordered by port number. Entries with missing or
// unreadable attributes, an oversized or undecodable serial string, control characters
// or a port number that does not fit the table's 8-bit field are skipped.
// nullopt when <root>/class/tty cannot be listed at all.
std::optional<std::vector<Cp210xPort>> ScanCp210xPorts(const QString& sysfsRoot);

// The instrument table a discovery builds: the ports whose model code the catalogue
// accepts, the first kMaxInstruments of them by port number, with model code, serial
// number, port number and device path (from the settings' pattern) filled in, read
// under the settings' sysfs root. nullopt when the scan failed.
std::optional<std::vector<InstrumentRecord>> ScanInstruments(const DeviceSettings& devices);

} // namespace qdl
