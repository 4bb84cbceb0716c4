// Small writers of logger answers and images for tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace qdl::testing {

// A little-endian byte writer whose buffer grows, zero-filled, to cover any offset written.
class Bytes {
public:
    Bytes() = default;
    explicit Bytes(std::size_t size) : m_b(size, 0) {}
    // Writing past the end first extends the buffer with zeros, so fields can be set in any order.
    Bytes& u8(std::size_t at, unsigned v) {
        Grow(at + 1);
        m_b[at] = static_cast<std::uint8_t>(v);
        return *this;
    }
    // Low byte first, so u16(2, 0x1234) puts 0x34 at 2 and 0x12 at 3; u24 adds the third byte at
    // at + 2 the same way.
    Bytes& u16(std::size_t at, unsigned v) {
        u8(at, v & 0xFF);
        return u8(at + 1, (v >> 8) & 0xFF);
    }
    Bytes& u24(std::size_t at, unsigned v) {
        u16(at, v & 0xFFFF);
        return u8(at + 2, (v >> 16) & 0xFF);
    }
    // year (full), month, day, hour, minute, second as six bytes, year - 2000 first.
    Bytes& time(std::size_t at, int y, int mo, int d, int h, int mi, int s) {
        // The year is stored as its offset from 2000, so 2015 is written as 15.
        u8(at, static_cast<unsigned>(y - 2000)).u8(at + 1, mo).u8(at + 2, d);
        return u8(at + 3, h).u8(at + 4, mi).u8(at + 5, s);
    }
    Bytes& append(std::initializer_list<std::uint8_t> v) {
        m_b.insert(m_b.end(), v);
        return *this;
    }
    // Negative values go out in two's complement, low byte first: -10 becomes 0xF6 0xFF.
    Bytes& appendS16(int v) {
        const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
        return append({static_cast<std::uint8_t>(u & 0xFF), static_cast<std::uint8_t>(u >> 8)});
    }
    // A W2/W4 segment header.
    Bytes& appendSegment(unsigned interval, int y, int mo, int d, int h, int mi, int s) {
        // The 0xAA 0x56 marker and the interval low byte first are followed by the time in reverse
        // order, second first and year minus 2000 last.
        return append({0xAA, 0x56, static_cast<std::uint8_t>(interval & 0xFF),
                       static_cast<std::uint8_t>(interval >> 8), static_cast<std::uint8_t>(s),
                       static_cast<std::uint8_t>(mi), static_cast<std::uint8_t>(h),
                       static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(mo),
                       static_cast<std::uint8_t>(y - 2000)});
    }
    const std::vector<std::uint8_t>& get() const { return m_b; }
    // The conversion lets a Bytes be passed wherever a const byte vector is expected.
    operator const std::vector<std::uint8_t>&() const { return m_b; }
    std::size_t size() const { return m_b.size(); }

private:
    void Grow(std::size_t n) {
        if (m_b.size() < n)
            m_b.resize(n, 0);
    }
    std::vector<std::uint8_t> m_b;
};

} // namespace qdl::testing
