// The logger's command frames and the first bytes of its answers. A frame is built in a
// zero-filled 20-byte buffer; only the model's frame length of it is sent. There is no
// checksum. The block number goes high byte first; numbers in answers are little-endian.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace qdl {

inline constexpr std::size_t kFrameBufferSize = 20;
using CommandFrame = std::array<std::uint8_t, kFrameBufferSize>;

namespace frame {
inline constexpr std::uint8_t kSettings = 0xF0;      // settings frame
inline constexpr std::uint8_t kStatus = 0xF2;        // status request, and its answer
inline constexpr std::uint8_t kBlock = 0xF3;         // block request; the header answer
inline constexpr std::uint8_t kMarker = 0xFF;        // byte 1 of every command frame
inline constexpr std::uint8_t kLogging = 0xEA;       // answer: the logger is recording
inline constexpr std::uint8_t kSettingsTaken = 0x1E; // answer: the settings were taken
inline constexpr std::size_t kStatusAnswerLength = 4;
inline constexpr std::size_t kAckLength = 4;
} // namespace frame

CommandFrame StatusRequest();
CommandFrame BlockRequest(std::uint16_t blockNumber, bool lastBlock);

// The block after n: back to 0 on reaching wrap; wrap 0 never wraps (16-bit counter).
std::uint16_t NextBlockNumber(std::uint16_t n, int wrap);

} // namespace qdl
