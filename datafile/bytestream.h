// Little-endian reading and writing of the data file's fixed-width fields. The reader is a
// bounds-checked cursor over bytes already in memory; it never reads past its end.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace qdl {

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::size_t Offset() const { return m_pos; }
    std::size_t Remaining() const { return m_bytes.size() - m_pos; }
    bool Has(std::uint64_t count) const { return count <= Remaining(); }

    // Each getter returns false, and leaves the cursor where it was, when too few bytes remain.
    bool U8(std::uint8_t& v) {
        if (!Has(1))
            return false;
        v = m_bytes[m_pos++];
        return true;
    }
    bool U16(std::uint16_t& v) {
        if (!Has(2))
            return false;
        v = static_cast<std::uint16_t>(m_bytes[m_pos] | (m_bytes[m_pos + 1] << 8));
        m_pos += 2;
        return true;
    }
    bool U32(std::uint32_t& v) {
        if (!Has(4))
            return false;
        v = Le32(m_bytes.data() + m_pos);
        m_pos += 4;
        return true;
    }
    bool F32(float& v) {
        std::uint32_t bits = 0;
        if (!U32(bits))
            return false;
        v = std::bit_cast<float>(bits);
        return true;
    }
    // Hands out the next count bytes without copying them.
    bool Bytes(std::size_t count, std::span<const std::uint8_t>& out) {
        if (!Has(count))
            return false;
        out = m_bytes.subspan(m_pos, count);
        m_pos += count;
        return true;
    }

    static std::uint32_t Le32(const std::uint8_t* p) {
        return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
               (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
};

class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : m_out(out) {}

    void U8(std::uint8_t v) { m_out.push_back(v); }
    void U16(std::uint16_t v) {
        m_out.push_back(static_cast<std::uint8_t>(v));
        m_out.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v) {
        std::uint8_t b[4];
        PutLe32(b, v);
        m_out.insert(m_out.end(), b, b + 4);
    }
    void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
    void Bytes(std::span<const std::uint8_t> bytes) {
        m_out.insert(m_out.end(), bytes.begin(), bytes.end());
    }

    static void PutLe32(std::uint8_t* p, std::uint32_t v) {
        p[0] = static_cast<std::uint8_t>(v);
        p[1] = static_cast<std::uint8_t>(v >> 8);
        p[2] = static_cast<std::uint8_t>(v >> 16);
        p[3] = static_cast<std::uint8_t>(v >> 24);
    }

private:
    std::vector<std::uint8_t>& m_out;
};

} // namespace qdl
