/*
 * Keeps received bytes as lowercase hex text and reads the logger's header from it. AppendHex adds
 * bytes as digit pairs up to a character limit, FindAnswerStart finds an F2 byte on a pair
 * boundary, and HexByte reads pair i back. IsHeaderRun checks a header's leading bytes, and
 * ParseHeader decodes its fields for HeaderText.
 */
#include "fetchprotocol.h"

#include <algorithm>

namespace qdl::fetch {

namespace {

constexpr char kDigits[] = "0123456789abcdef";

int DigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    // Anything else, uppercase included, reads as 0; AppendHex only writes lowercase.
    return 0;
}

} // namespace

std::size_t AppendHex(std::string& text, std::span<const std::uint8_t> bytes,
                      std::size_t maxChars) {
    // Only whole bytes fit: with maxChars 10 and 7 characters already held, room is 1 byte. The
    // return value says how many bytes were taken.
    const std::size_t room = text.size() < maxChars ? (maxChars - text.size()) / 2 : 0;
    const std::size_t take = std::min(room, bytes.size());
    // Appending grows the capacity geometrically; an exact reserve here would copy the
    // whole text on every delivery.
    const std::size_t at = text.size();
    text.resize(at + 2 * take);
    // Walked by pointer: a whole memory passes through here once per fetch.
    char* out = text.data() + at;
    for (const std::uint8_t b : bytes.first(take)) {
        *out++ = kDigits[b >> 4];
        *out++ = kDigits[b & 0x0F];
    }
    return take;
}

// Starts at the first even index at or after from, so from 3 begins at 4 and from 4 begins at 4.
// Returns the index of the f, or nothing when no pair matches.
std::optional<std::size_t> FindAnswerStart(std::string_view text, std::size_t from) {
    // Byte-aligned: "0f 2a" holds the characters "f2" but no byte 0xF2.
    for (std::size_t p = (from + 1) & ~std::size_t{1}; p + 1 < text.size(); p += 2)
        if (text[p] == 'f' && text[p + 1] == '2')
            return p;
    return std::nullopt;
}

std::uint8_t HexByte(std::string_view text, std::size_t i) {
    return static_cast<std::uint8_t>(DigitValue(text[2 * i]) << 4 | DigitValue(text[2 * i + 1]));
}

bool IsHeaderRun(std::string_view text) {
    return text.size() >= kHeaderChars && HexByte(text, 0) == 0xF2 &&
           HexByte(text, 1) == kHeaderAnswerLength && HexByte(text, 4) == kHeaderAnswerFirst;
}

FetchHeader ParseHeader(std::string_view text) {
    // Little-endian 16-bit fields.
    const auto word = [text](std::size_t i) {
        // Bytes 13 and 14 of 2C and 01 give 300.
        return static_cast<std::uint16_t>(HexByte(text, i) | HexByte(text, i + 1) << 8);
    };
    FetchHeader h;
    h.interval = word(13);
    h.tk1Low = static_cast<std::int16_t>(word(15));
    h.tk1High = static_cast<std::int16_t>(word(17));
    h.tk2Low = static_cast<std::int16_t>(word(19));
    h.tk2High = static_cast<std::int16_t>(word(21));
    // The year is one byte; HeaderText adds 2000.
    h.year = HexByte(text, 23);
    h.month = HexByte(text, 24);
    h.day = HexByte(text, 25);
    h.hour = HexByte(text, 26);
    h.minute = HexByte(text, 27);
    h.second = HexByte(text, 28);
    return h;
}

QString HeaderText(const FetchHeader& h) {
    return QString::asprintf("Samprate:%d sec,\t\tDatetime:%d-%d-%d %d:%d:%d, \r\n"
                             "low alarm TK1:%f,\t\thigh alarm TK1:%f, \r\n"
                             "low alarm TK2:%f,\thigh alarm TK2:%f",
                             h.interval, h.year + 2000, h.month, h.day, h.hour, h.minute, h.second,
                             double(h.tk1Low), double(h.tk1High), double(h.tk2Low),
                             double(h.tk2High));
}

} // namespace qdl::fetch
