// Line parameters as the callers give them, and their translation into termios.
#pragma once

#include <termios.h>

#include <cstdint>

namespace qdl {

// The numbers are those of the serial API the callers know.
enum class Parity { Even = 0, Mark = 1, None = 2, Odd = 3, Space = 4 };

struct LineSettings {
    std::uint32_t baud = 115200;
    Parity parity = Parity::None;
    int dataBits = 8;    // 5 .. 8
    int stopBits = 0;    // 0 one, 1 one and a half (sent as two), 2 two
    int flowControl = 0; // 0 none, 1 CTS/RTS, 2 CTS/DTR, 3 DSR/RTS, 4 DSR/DTR, 5 XON/XOFF
};

// 115200 bit/s, 8 data bits, no parity, one stop bit, no flow control: the loggers' line.
inline constexpr LineSettings kDefaultLine{};

// Makes t raw (no echo, no line editing, no signals, no output processing, reads that
// never block) with the given line. Returns 0, or EINVAL for a speed, parity, size or
// stop-bit value that has no termios form, ENOTSUP for DSR/DTR handshakes, which the
// tty layer does not offer.
int ApplyLineSettings(termios& t, const LineSettings& line);

// Whether every setting ApplyLineSettings made in wanted is also in actual.
bool LineSettingsTookEffect(const termios& wanted, const termios& actual);

} // namespace qdl
