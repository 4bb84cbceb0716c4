// The catalogue of logger models: every model-dependent value lives in one table,
// looked up by the exact, case-sensitive model code.
#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace qdl {

inline constexpr int kMaxChannels = 5;
inline constexpr int kMaxUnits = 5;

// The two alarms of a channel, as records, datasets and data files order them.
inline constexpr int kAlarmLow = 0;
inline constexpr int kAlarmHigh = 1;

enum class SettingsDialogKind { General, LedCycle, ColdChain };
enum class IconPair { CarbonDioxide, Probe, Family590 };

// How a memory image stores its samples.
enum class SampleEncoding {
    K63,        // three signed 16-bit values; ch 0 raw, ch 1 and 2 tenths
    Photoprobe, // one unsigned 24-bit value times the range factor
    QX,         // four signed 16-bit tenths
    B,          // one signed 16-bit tenth per channel
    Segmented,  // W2/W4: segments opened by a 10-byte header, 16-bit tenths per channel
};

// Which readings a model shows as "OL" or "----".
enum class DisplayRule { Plain, Illuminance, Thermocouple, QX };

// Which readings count toward a channel's statistics: every one, or only those the model's
// display rule shows as a number (see display::Measures).
enum class CountedReadings { Every, Measured };

// How a download works out a channel's maximum, minimum and average.
struct StatisticsRule {
    // The extremes before the first counted reading; a channel without one keeps them, the
    // maximum below the minimum.
    float maxStart = -1000.0f;
    float minStart = 5000000.0f;
    CountedReadings extremes = CountedReadings::Every;
    CountedReadings average = CountedReadings::Every;
    float noAverage = 0.0f; // the average of a channel without a counted reading
};

// How a model's settings frame is laid out; None: the model takes no settings.
enum class SettingsFrameLayout { None, K63, Photoprobe, QX, B };

// The pair of messages shown when the model acknowledges a settings frame.
enum class AckMessages { None, German, RecButton, AnyButton };

struct ChannelLayout {
    int channelCount = 0;
    std::array<QString, kMaxChannels> names;
    std::array<std::array<QString, kMaxUnits>, kMaxChannels> units;
};

struct ModelInfo {
    const char* code;
    int lineSpeed;   // bit/s
    int frameLength; // bytes sent for every command frame
    int blockWrap;   // block counter returns to 0 here; 0 means it never wraps
    SettingsDialogKind settingsDialog;
    IconPair iconPair;
    ChannelLayout channels;
    SampleEncoding encoding;
    int bytesPerSample; // with all channels recorded
    DisplayRule displayRule;
    std::array<std::uint8_t, kMaxChannels> openingAxisOf; // axis in the record on opening
    std::array<std::uint8_t, kMaxChannels> graphAxisOf;   // axis when a download first shows
    std::uint32_t logCapacity;                            // samples the memory holds; 0: not stated
    // Width of the alarm limit fields in settings frames and header answers: a negative
    // limit travels as two's complement of this many bits.
    int alarmLimitBits = 16;
    SettingsFrameLayout settingsFrame = SettingsFrameLayout::None;
    int fastestSampleSeconds = 0; // a rate in seconds below this is raised to it; 0: none
    std::uint32_t logCapacityWithoutHumidity = 0; // when humidity is not recorded; 0: logCapacity
    std::uint8_t settingsAlarmChannels = 0;       // bit c: the settings offer channel c's alarms
    int autoStartByte = -1; // the settings frame's byte with the automatic-start bit; -1: none
    int autoStartBit = 0;
    AckMessages ackMessages = AckMessages::None;
    StatisticsRule statistics = {};
};

// The model's statistics rule; an unknown model (nullptr) counts every reading.
const StatisticsRule& StatisticsRuleOf(const ModelInfo* model);

// An alarm limit field as the logger reports it, read back as the signed whole number
// that was configured (two's complement of the model's field width). An unknown model
// (nullptr) reads 16 bits.
int SignedAlarmLimit(const ModelInfo* model, std::uint16_t field);

// The whole table, in a stable order.
std::span<const ModelInfo> AllModels();

// nullptr when the code is not one of the accepted codes.
const ModelInfo* FindModel(QStringView code);
bool IsAcceptedModel(QStringView code);

// The part of an instrument name ("MODEL_SERIAL") before the first "_", all of a name
// without one. Kept for older callers: new code reads InstrumentId, which does not take a
// name without "_" for a model code.
QStringView ModelCodeOf(QStringView instrumentName);

// 590B's capacity depends on whether humidity is recorded.
inline constexpr std::uint32_t k590BCapacityWithHumidity = 130048;
inline constexpr std::uint32_t k590BCapacityWithoutHumidity = 260096;

// The channels whose alarms the model's settings offer, in channel order.
std::vector<int> AlarmChannels(const ModelInfo& model);

// Samples the model's memory holds with the given recording choice; 0: not stated.
std::uint32_t LogCapacity(const ModelInfo& model, bool recordHumidity);

} // namespace qdl
