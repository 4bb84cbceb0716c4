// The 48-byte logger header block: read and written through explicit little-endian
// accessors over the bytes, so the bytes no field names travel unchanged.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace qdl {

// Keeps the header as a plain zeroed array, with each getter and setter tied to a fixed byte
// offset and multi-byte fields stored least significant byte first. Bytes 12 to 19 and byte 27
// have no accessor, so they keep whatever was read into them.
class LoggerHeader {
public:
    static constexpr std::size_t kSize = 48;

    std::uint32_t sampleCount() const { return U32(0); }
    std::uint32_t segmentCount() const { return U32(4); }
    std::uint8_t channelCount() const { return m_bytes[8]; }
    std::uint8_t dateFormat() const { return m_bytes[9]; }
    std::uint16_t interval() const { return U16(10); }
    std::uint16_t startYear() const { return U16(20); }
    std::uint8_t startMonth() const { return m_bytes[22]; }
    std::uint8_t startDay() const { return m_bytes[23]; }
    std::uint8_t startHour() const { return m_bytes[24]; }
    std::uint8_t startMinute() const { return m_bytes[25]; }
    std::uint8_t startSecond() const { return m_bytes[26]; }
    // Channel c's alarms form a 4-byte pair starting at 28 + 4c, so channel 2's low alarm is at 36
    // and its high alarm at 38. c must stay between 0 and 4 to remain inside the 48 bytes.
    std::uint16_t alarmLow(int c) const { return U16(28 + 4 * c); }
    std::uint16_t alarmHigh(int c) const { return U16(30 + 4 * c); }

    void setSampleCount(std::uint32_t v) { SetU32(0, v); }
    void setSegmentCount(std::uint32_t v) { SetU32(4, v); }
    void setChannelCount(std::uint8_t v) { m_bytes[8] = v; }
    void setDateFormat(std::uint8_t v) { m_bytes[9] = v; }
    void setInterval(std::uint16_t v) { SetU16(10, v); }
    void setStartYear(std::uint16_t v) { SetU16(20, v); }
    void setStartMonth(std::uint8_t v) { m_bytes[22] = v; }
    void setStartDay(std::uint8_t v) { m_bytes[23] = v; }
    void setStartHour(std::uint8_t v) { m_bytes[24] = v; }
    void setStartMinute(std::uint8_t v) { m_bytes[25] = v; }
    void setStartSecond(std::uint8_t v) { m_bytes[26] = v; }
    void setAlarmLow(int c, std::uint16_t v) { SetU16(28 + 4 * c, v); }
    void setAlarmHigh(int c, std::uint16_t v) { SetU16(30 + 4 * c, v); }

    // Clears the interval and the start fields (the segmented models carry them per segment).
    void clearIntervalAndStart() {
        setInterval(0);
        // Bytes 20 to 26 hold the start year (two bytes), month, day, hour, minute and second.
        // Byte 27 is not cleared.
        for (std::size_t i = 20; i < 27; ++i)
            m_bytes[i] = 0;
    }

    // These spans give the raw bytes to whatever reads or writes the block. Writing through the
    // mutable span changes what every accessor returns.
    std::span<const std::uint8_t, kSize> bytes() const { return m_bytes; }
    std::span<std::uint8_t, kSize> bytes() { return m_bytes; }

    // Equality compares all 48 bytes, including those that have no accessor.
    bool operator==(const LoggerHeader&) const = default;

private:
    std::uint16_t U16(std::size_t o) const {
        // Low byte first, so the bytes 0x34 then 0x12 read as 0x1234.
        return static_cast<std::uint16_t>(m_bytes[o] | (m_bytes[o + 1] << 8));
    }
    std::uint32_t U32(std::size_t o) const {
        return static_cast<std::uint32_t>(m_bytes[o]) |
               (static_cast<std::uint32_t>(m_bytes[o + 1]) << 8) |
               (static_cast<std::uint32_t>(m_bytes[o + 2]) << 16) |
               (static_cast<std::uint32_t>(m_bytes[o + 3]) << 24);
    }
    void SetU16(std::size_t o, std::uint16_t v) {
        m_bytes[o] = static_cast<std::uint8_t>(v);
        m_bytes[o + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    void SetU32(std::size_t o, std::uint32_t v) {
        // Shifts of 0, 8, 16 and 24 store the value least significant byte first, matching U32.
        for (std::size_t i = 0; i < 4; ++i)
            m_bytes[o + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }

    std::array<std::uint8_t, kSize> m_bytes{};
};

} // namespace qdl
