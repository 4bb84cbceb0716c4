// Port numbers to device paths. The cp210x driver names its nodes ttyUSBn; tests and the
// demo point the pattern at pseudo-terminal links through DATALOGGER_PORT_PATTERN.
#pragma once

#include <QString>

namespace qdl {

inline constexpr const char* kDefaultPortPattern = "/dev/ttyUSB%d";
inline constexpr const char* kPortPatternVariable = "DATALOGGER_PORT_PATTERN";

// The pattern in use: the environment variable when it is set and holds "%d", the default
// pattern otherwise.
QString PortPattern();

// Replaces the first "%d" of the pattern by the decimal port number. The pattern is never
// used as a printf format, so other '%' directives stay as they are. A pattern without
// "%d" cannot tell ports apart and is replaced by the default pattern.
QString DevicePathFromPattern(const QString& pattern, int n);

// The device path of port number n under the pattern in use.
QString DevicePathForPort(int n);

} // namespace qdl
