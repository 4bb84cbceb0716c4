/*
 * Reads and writes the data file's length-prefixed strings through ByteReader and ByteWriter.
 * ReadLength walks the escape chain of the prefix and notes the wide marker. ReadArchiveString
 * then takes exactly length bytes, or twice that for wide text. Narrow text goes through
 * DecodeWindows1252, and wide text is built from little-endian pairs. Writing always uses the wide
 * form.
 */
#include "archivestring.h"

namespace qdl {

namespace {

constexpr std::uint16_t kUnicodeMarker = 0xFFFE;

// Reads the length that follows the optional marker; 0xFFFE as a WORD marks UTF-16 text.
bool ReadLength(ByteReader& in, std::uint32_t& length, bool& wide) {
    std::uint8_t b = 0;
    // A byte below 0xFF is the length itself; 0xFF escapes to a WORD.
    if (!in.U8(b))
        return false;
    if (b < 0xFF) {
        length = b;
        return true;
    }
    std::uint16_t w = 0;
    if (!in.U16(w))
        return false;
    // The marker is taken only once: FF FE FF 05 sets wide and reads a length of 5 characters. A
    // second 0xFFFE is read as a WORD length.
    if (w == kUnicodeMarker && !wide) {
        wide = true;
        return ReadLength(in, length, wide);
    }
    if (w < 0xFFFF) {
        length = w;
        return true;
    }
    // 0xFFFF escapes to a DWORD length.
    return in.U32(length);
}

} // namespace

StringReadStatus ReadArchiveString(ByteReader& in, QString& text) {
    std::uint32_t length = 0;
    bool wide = false;
    if (!ReadLength(in, length, wide))
        return StringReadStatus::Truncated;
    // Widened before doubling so a DWORD length cannot wrap. Has rejects short input before any
    // QString is allocated.
    const std::uint64_t bytes = static_cast<std::uint64_t>(length) * (wide ? 2 : 1);
    std::span<const std::uint8_t> raw;
    if (!in.Has(bytes) || !in.Bytes(static_cast<std::size_t>(bytes), raw))
        return StringReadStatus::Truncated;
    if (!wide) {
        text = DecodeWindows1252(raw);
        return StringReadStatus::Ok;
    }
    QString out(static_cast<qsizetype>(length), Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    for (std::uint32_t i = 0; i < length; ++i)
        d[i] = static_cast<char16_t>(raw[2 * i] | (raw[2 * i + 1] << 8));
    text = std::move(out);
    return StringReadStatus::Ok;
}

void WriteArchiveString(ByteWriter& out, QStringView text) {
    const auto length = static_cast<std::uint64_t>(text.size());
    out.U8(0xFF);
    out.U16(kUnicodeMarker);
    if (length < 0xFF) {
        out.U8(static_cast<std::uint8_t>(length));
    } else if (length < 0xFFFE) {
        out.U8(0xFF);
        out.U16(static_cast<std::uint16_t>(length));
    } else {
        out.U8(0xFF);
        out.U16(0xFFFF);
        out.U32(static_cast<std::uint32_t>(length));
    }
    for (QChar c : text)
        out.U16(c.unicode());
}

QString DecodeWindows1252(std::span<const std::uint8_t> bytes) {
    // 0x80..0x9F differ from Latin-1; the five unassigned ones pass through as C1 controls.
    static constexpr char16_t k80[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::uint8_t b = bytes[i];
        // Only 0x80..0x9F go through the table; every other byte keeps its value as its code
        // point.
        d[i] = (b >= 0x80 && b < 0xA0) ? k80[b - 0x80] : static_cast<char16_t>(b);
    }
    return out;
}

} // namespace qdl
