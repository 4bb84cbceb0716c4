// The settings frame written into a logger: clock, date format, interval, start method,
// units, alarm limits and the model's extra choices, in the model's byte layout.
#pragma once

#include "clocktime.h"
#include "loggersettings.h"

#include <QByteArray>
#include <QStringView>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace qdl {

inline constexpr std::uint8_t kSettingsCommand = 0xF0;
inline constexpr std::uint8_t kSettingsAck = 0x1E; // first byte of the logger's answer
inline constexpr int kSettingsAckLength = 4;

// A command frame: a zero-filled 20-byte buffer of which the model's frame length is sent.
struct SettingsFrame {
    std::array<std::uint8_t, 20> bytes{};
    int length = 0;

    std::span<const std::uint8_t> Sent() const {
        return std::span<const std::uint8_t>(bytes).first(static_cast<std::size_t>(length));
    }
    QByteArray ToByteArray() const {
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), length);
    }
};

// True for the models that take a settings frame: "K63", "PHOTOPROBE", "590QX", "V7260"
// and "590B".
bool TakesSettingsFrame(QStringView modelCode);

// The model's frame from the settings, with the clock given (the local time at OK).
// The rate is clamped as the rate edit would be; numbers too wide for their field are
// cut to it. nullopt for a model that takes no settings frame.
std::optional<SettingsFrame> BuildSettingsFrame(const LoggerSettings& settings,
                                                QStringView modelCode, const ClockTime& clock);

} // namespace qdl
