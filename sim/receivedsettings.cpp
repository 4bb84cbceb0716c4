/*
 * Decodes a received settings frame into a copy of the logger's settings and commits it only if
 * the frame is long enough and its clock is a valid date. Each sample encoding has its own layout
 * of interval, alarm limits, clock and flag byte; the two 590 encodings share the flag bytes. An
 * accepted frame restarts recording from the start of memory.
 */
#include "receivedsettings.h"

#include <QtEndian>

namespace qdl::sim {
namespace {

// Reads two bytes at offset o, low byte first: 0x34 then 0x12 gives 0x1234.
std::uint16_t U16(std::span<const std::uint8_t> f, std::size_t o) {
    return qFromLittleEndian<std::uint16_t>(f.subspan(o, 2).data());
}
// Reinterprets the 16 bits as signed: 0xFFF6 gives -10.
std::int16_t S16(std::span<const std::uint8_t> f, std::size_t o) {
    return static_cast<std::int16_t>(U16(f, o));
}
bool Bit(std::uint8_t v, int bit) {
    return (v >> bit) & 1;
}

// Six bytes: year past 2000, month, day, hour, minute, second. The day is checked only against
// 1..31, and any year byte is accepted. Example: 26, 1, 10, 12, 0, 0 gives 2026-01-10 12:00:00.
bool ReadClock(std::span<const std::uint8_t> f, std::size_t o, DateTime& out) {
    const DateTime t{2000 + f[o], f[o + 1], f[o + 2], f[o + 3], f[o + 4], f[o + 5]};
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 || t.minute > 59 ||
        t.second > 59)
        return false;
    out = t;
    return true;
}

// Flags A and the alarm switches of the 590 family.
void Read590Flags(std::span<const std::uint8_t> f, LoggerConfig& c, bool is590B) {
    // Byte 2: bits 0-1 date format, bit 2 unit, bit 3 auto start, bit 4 humidity recording on the
    // 590B or overwrite otherwise, bits 5-6 LED flash cycle.
    const std::uint8_t a = f[2];
    c.dateFormat = a & 3;
    // The frame carries one unit flag; the logger shows all temperatures in that unit.
    const std::uint8_t unit = Bit(a, 2) ? 1 : 0;
    c.unitIndex[0] = unit;
    // The 590B takes the unit for its first channel only.
    if (!is590B)
        c.unitIndex[1] = c.unitIndex[2] = unit;
    c.autoStart = Bit(a, 3);
    if (is590B)
        c.recordHumidity = Bit(a, 4);
    else
        c.overwriteWhenFull = Bit(a, 4);
    c.ledFlashCycle = (a >> 5) & 3;
    const std::uint8_t s = f[3];
    // Byte 3 holds two alarm switches per channel: bits 0-1 for channel 0, bits 2-3 for channel 1.
    c.alarmEnabled[0] = {Bit(s, 0), Bit(s, 1)};
    c.alarmEnabled[1] = {Bit(s, 2), Bit(s, 3)};
    c.interval = U16(f, 4);
}

} // namespace

SettingsOutcome ApplySettingsFrame(const ModelInfo& model, std::span<const std::uint8_t> f,
                                   LoggerConfig& c) {
    SettingsOutcome out;
    if (f.size() < static_cast<std::size_t>(model.frameLength) || f.size() < 15) {
        out.problem = "frame too short";
        return out;
    }
    // Nothing changes unless the whole frame is usable.
    LoggerConfig next = c;
    bool clockOk = false;
    switch (model.encoding) {
    case SampleEncoding::Segmented:
        out.problem = "this model takes no settings frame";
        return out;
    case SampleEncoding::K63: {
        next.interval = U16(f, 2);
        // The limit at offset 4 goes to index 1 and the one at offset 6 to index 0.
        next.alarmLimit[0][1] = S16(f, 4);
        next.alarmLimit[0][0] = S16(f, 6);
        clockOk = ReadClock(f, 8, next.start);
        const std::uint8_t flags = f[14];
        next.dateFormat = flags & 3;
        next.alarmEnabled[0] = {Bit(flags, 2), Bit(flags, 3)};
        next.autoPowerOff = Bit(flags, 4);
        next.overwriteWhenFull = Bit(flags, 5);
        next.unitIndex[1] = Bit(flags, 6) ? 1 : 0;
        next.autoStart = Bit(flags, 7);
        break;
    }
    case SampleEncoding::Photoprobe: {
        next.interval = U16(f, 2);
        clockOk = ReadClock(f, 4, next.start);
        const std::uint8_t flags = f[10];
        next.overwriteWhenFull = Bit(flags, 0);
        next.autoPowerOff = Bit(flags, 1);
        next.autoStart = Bit(flags, 2);
        next.unitIndex[0] = Bit(flags, 3) ? 1 : 0;
        next.dateFormat = (flags >> 4) & 3;
        // The range is the sensor's own; the frame does not set it.
        break;
    }
    case SampleEncoding::QX:
        Read590Flags(f, next, false);
        next.alarmLimit[0] = {S16(f, 6), S16(f, 8)};
        next.alarmLimit[1] = {S16(f, 10), S16(f, 12)};
        clockOk = ReadClock(f, 14, next.start);
        break;
    case SampleEncoding::B:
        Read590Flags(f, next, true);
        // The 590B's limits are single signed bytes, so 0xF6 gives -10.
        next.alarmLimit[0] = {static_cast<std::int8_t>(f[6]), static_cast<std::int8_t>(f[7])};
        next.alarmLimit[1] = {static_cast<std::int8_t>(f[8]), static_cast<std::int8_t>(f[9])};
        clockOk = ReadClock(f, 10, next.start);
        next.alarmDelaySeconds = U16(f, 16);
        break;
    }
    // A bad clock rejects the whole frame, even though the other fields decoded.
    if (!clockOk) {
        out.problem = "the clock in the frame is not a date";
        return out;
    }
    // A new configuration starts a new recording from the clock it carries.
    next.memoryPosition = 0;
    // Recording resumes at once only when the frame asks for auto start.
    next.recording = next.autoStart;
    c = next;
    out.taken = true;
    return out;
}

} // namespace qdl::sim
