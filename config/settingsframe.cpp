/*
 * Fills the settings command frame for each model layout from the form and a clock.
 * BuildSettingsFrame looks the model up and picks the layout's fill function. It puts the command
 * byte and 0xFF in bytes 0 and 1, then lets the fill write the rest into a zero-filled 20-byte
 * buffer. Only the model's frame length is sent. Every 16-bit number is little-endian and cut to
 * its low bits when it is wider.
 */
#include "settingsframe.h"

#include "modelcatalogue.h"
#include "settingsrules.h"

#include <QtEndian>

namespace qdl {
namespace {

using Frame = std::array<std::uint8_t, 20>;

void Put16(Frame& f, int at, std::int64_t value) {
    // The low 16 bits, two's complement for negative values.
    qToLittleEndian(static_cast<std::uint16_t>(static_cast<std::uint64_t>(value) & 0xFFFF),
                    f.data() + at);
}

std::uint8_t Low8(std::int64_t value) {
    return static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) & 0xFF);
}

std::uint8_t Bit(int value, int bit) {
    // Only bit 0 of the value counts, so 2 gives 0 and 3 gives 1 before the shift.
    return static_cast<std::uint8_t>((value & 1) << bit);
}

void PutClock(Frame& f, int at, const ClockTime& c) {
    // The year is stored as its offset from 2000 in one byte; the other five fields go in as they
    // are, each cut to 8 bits.
    f[at] = Low8(std::int64_t{c.year} - 2000);
    f[at + 1] = Low8(c.month);
    f[at + 2] = Low8(c.day);
    f[at + 3] = Low8(c.hour);
    f[at + 4] = Low8(c.minute);
    f[at + 5] = Low8(c.second);
}

std::int64_t IntervalSeconds(const LoggerSettings& s, const ModelInfo& model) {
    // The rate is clamped as the rate edit would clamp it, then multiplied by the unit's seconds:
    // a rate of 5 in minutes gives 5 times SecondsPerUnit(kUnitMinute).
    const int rate = ClampSampleRate(TextToInt(s.sampleRateText), s.timeUnit, model);
    return std::int64_t{rate} * SecondsPerUnit(s.timeUnit);
}

// A unit flag is set when the channel's second unit ("°F", "FC") is chosen.
int UnitFlag(const LoggerSettings& s, int channel) {
    // Any unit index other than 0 sets the flag.
    return s.unitIndex[channel] != 0 ? 1 : 0;
}

void FillK63(Frame& f, const LoggerSettings& s, const ClockTime& clock, const ModelInfo& model) {
    // The layout is interval at 2, high limit at 4, low limit at 6, clock at 8..13 and flags at
    // 14. The limits are the integer values of the shown texts.
    Put16(f, 2, IntervalSeconds(s, model));
    Put16(f, 4, TextToInt(s.highAlarm));
    Put16(f, 6, TextToInt(s.lowAlarm));
    PutClock(f, 8, clock);
    // The low-alarm switch is not sent; the unit flag is that of "Temperature".
    f[14] = static_cast<std::uint8_t>((s.dateFormat & 3) | Bit(s.highAlarmEnabled, 3) |
                                      Bit(s.autoPowerOff, 4) | Bit(s.overwriteWhenFull, 5) |
                                      Bit(UnitFlag(s, 1), 6) | Bit(s.autoStart, 7));
}

void FillPhotoprobe(Frame& f, const LoggerSettings& s, const ClockTime& clock,
                    const ModelInfo& model) {
    // The layout is interval at 2, clock at 4..9 and flags at 10. The flags are overwrite in bit
    // 0, power-off in bit 1, start in bit 2, unit in bit 3 and date format in bits 4-5.
    Put16(f, 2, IntervalSeconds(s, model));
    PutClock(f, 4, clock);
    f[10] = static_cast<std::uint8_t>(Bit(s.overwriteWhenFull, 0) | Bit(s.autoPowerOff, 1) |
                                      Bit(s.autoStart, 2) | Bit(UnitFlag(s, 0), 3) |
                                      ((s.dateFormat & 3) << 4));
}

// Flags A and the alarm switches, shared by the 590 family; bit 4 is overwriteWhenFull
// for the 590QX and V7260 and recordHumidity for the 590B.
void Fill590Head(Frame& f, const LoggerSettings& s, int bit4, const ModelInfo& model) {
    // Byte 2 holds the date format in bits 0-1, channel 0's unit flag in bit 2, start in bit 3,
    // bit4 in bit 4 and the flash cycle in bits 5-6. Byte 3 holds the low and high switches of
    // channel 0, then those of channel 1.
    f[2] = static_cast<std::uint8_t>((s.dateFormat & 3) | Bit(UnitFlag(s, 0), 2) |
                                     Bit(s.autoStart, 3) | Bit(bit4, 4) |
                                     ((s.ledFlashCycle & 3) << 5));
    f[3] = static_cast<std::uint8_t>(
        Bit(s.channelLowAlarmEnabled[0], 0) | Bit(s.channelHighAlarmEnabled[0], 1) |
        Bit(s.channelLowAlarmEnabled[1], 2) | Bit(s.channelHighAlarmEnabled[1], 3));
    Put16(f, 4, IntervalSeconds(s, model));
}

void Fill590QX(Frame& f, const LoggerSettings& s, const ClockTime& clock, const ModelInfo& model) {
    Fill590Head(f, s, s.overwriteWhenFull, model);
    // Limits here are 16 bits, low before high for each channel; the clock at 14..19 then fills
    // all 20 bytes.
    Put16(f, 6, s.channelLowAlarm[0]);
    Put16(f, 8, s.channelHighAlarm[0]);
    Put16(f, 10, s.channelLowAlarm[1]);
    Put16(f, 12, s.channelHighAlarm[1]);
    PutClock(f, 14, clock);
}

void Fill590B(Frame& f, const LoggerSettings& s, const ClockTime& clock, const ModelInfo& model) {
    Fill590Head(f, s, s.recordHumidity, model);
    // This layout gives each limit one byte, so 200 is sent as 0xC8.
    f[6] = Low8(s.channelLowAlarm[0]);
    f[7] = Low8(s.channelHighAlarm[0]);
    f[8] = Low8(s.channelLowAlarm[1]);
    f[9] = Low8(s.channelHighAlarm[1]);
    // The clock goes at 10..15, followed by the alarm delay at 16 in seconds.
    PutClock(f, 10, clock);
    // The delay is converted on the way out; the typed value stays in its unit.
    Put16(f, 16, std::int64_t{s.alarmDelay} * SecondsPerUnit(s.timeUnit));
}

using FillFn = void (*)(Frame&, const LoggerSettings&, const ClockTime&, const ModelInfo&);

// How each layout is filled; nullptr for a model that takes no settings.
FillFn FillOf(const ModelInfo& model) {
    // Layout None, and any value outside these cases, ends at nullptr.
    switch (model.settingsFrame) {
    case SettingsFrameLayout::K63:
        return FillK63;
    case SettingsFrameLayout::Photoprobe:
        return FillPhotoprobe;
    case SettingsFrameLayout::QX:
        return Fill590QX;
    case SettingsFrameLayout::B:
        return Fill590B;
    case SettingsFrameLayout::None:
        break;
    }
    return nullptr;
}

} // namespace

bool TakesSettingsFrame(QStringView modelCode) {
    const ModelInfo* model = FindModel(modelCode);
    // A catalogue model whose layout is None takes no frame.
    return model && FillOf(*model);
}

std::optional<SettingsFrame> BuildSettingsFrame(const LoggerSettings& settings,
                                                QStringView modelCode, const ClockTime& clock) {
    const ModelInfo* model = FindModel(modelCode);
    const FillFn fill = model ? FillOf(*model) : nullptr;
    if (!fill)
        return std::nullopt;
    SettingsFrame frame;
    // Bytes a fill writes past the model's frame length stay in the buffer, but Sent and
    // ToByteArray leave them out.
    frame.length = model->frameLength;
    frame.bytes[0] = kSettingsCommand;
    frame.bytes[1] = 0xFF;
    fill(frame.bytes, settings, clock, *model);
    return frame;
}

} // namespace qdl
