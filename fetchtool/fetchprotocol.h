// The raw fetch exchange of the 590QX family: two 20-byte requests, the answers kept as
// lower-case hexadecimal text, and the 29 header bytes read out of that text.
#pragma once

#include "commandframes.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qdl::fetch {

// The requests are the logger's own status and block requests, whole 20-byte frames; the
// block requests never carry the last-block flag.
inline constexpr std::size_t kFrameLength = kFrameBufferSize;
inline constexpr int kBlockCount = 264;
inline constexpr std::size_t kBlockBytes = 2048;
inline constexpr std::size_t kRecordBytes = 8;
// The status answer (4 bytes) and the header answer (25 bytes) as one run.
inline constexpr std::size_t kHeaderBytes = 29;

inline constexpr std::size_t kHeaderChars = 2 * kHeaderBytes;
inline constexpr std::size_t kBlockChars = 2 * kBlockBytes;
// More text than this can never be used: a header and every block after it.
inline constexpr std::size_t kMaxHexChars = kHeaderChars + kBlockCount * kBlockChars;

using Frame = CommandFrame;

// Appends each byte as two lower-case hexadecimal digits, but never lets text grow past
// maxChars (whole bytes only). Returns the number of bytes taken.
std::size_t AppendHex(std::string& text, std::span<const std::uint8_t> bytes,
                      std::size_t maxChars = kMaxHexChars);

// The character position of the first "f2" that starts a byte (an even position) at or
// after from; from is rounded up to a byte.
std::optional<std::size_t> FindAnswerStart(std::string_view text, std::size_t from = 0);

// The byte at byte index i of the text; the text holds at least 2 * (i + 1) characters.
std::uint8_t HexByte(std::string_view text, std::size_t i);

// The length byte of the status answer before a 590QX header answer, and the header
// answer's first byte.
inline constexpr std::uint8_t kHeaderAnswerLength = kHeaderBytes - 4;
inline constexpr std::uint8_t kHeaderAnswerFirst = 0xF3;

// The header values as the tool reads them. The interval and the limits are the header's
// 16-bit fields read whole, the limits signed as the main program shows them. All 0 until
// a header has been read.
struct FetchHeader {
    std::uint16_t interval = 0; // seconds
    std::int16_t tk1Low = 0, tk1High = 0, tk2Low = 0, tk2High = 0;
    std::uint8_t year = 0; // minus 2000
    std::uint8_t month = 0, day = 0, hour = 0, minute = 0, second = 0;
    bool operator==(const FetchHeader&) const = default;
};

// Whether the first kHeaderChars characters of text have the form of a status answer
// followed by the 590QX header answer: 0xF2, the header's length 25, the block size, then
// 0xF3. A run found inside other bytes (a block, a garbled answer) lacks it.
bool IsHeaderRun(std::string_view text);

// Reads B0 to B28 from the first kHeaderChars characters of text.
FetchHeader ParseHeader(std::string_view text);

// The text of the header edit.
QString HeaderText(const FetchHeader& header);

} // namespace qdl::fetch
