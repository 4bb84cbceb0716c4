// The values one settings dialog holds while it is open, as its controls show them.
#pragma once

#include "modelcatalogue.h"

#include <QString>
#include <array>
#include <cstdint>

namespace qdl {

// Indexes of the time-unit list.
inline constexpr int kUnitSecond = 0;
inline constexpr int kUnitMinute = 1;
inline constexpr int kUnitHour = 2;

// Indexes of the date-format list.
inline constexpr int kDateYmd = 0;
inline constexpr int kDateDmy = 1;
inline constexpr int kDateMdy = 2;

struct LoggerSettings {
    QString currentTimeText; // read-only clock read-out
    int dateFormat = kDateYmd;
    QString sampleRateText; // the rate edit's text; its integer value is the rate
    int timeUnit = kUnitSecond;
    QString logTimeText;                                // read-only, computed
    int selectedChannel = 0;                            // index into the dialog's channel list
    std::array<std::uint8_t, kMaxChannels> unitIndex{}; // per catalogue channel

    // The alarm check boxes and limit edits as shown. The general dialog keeps its single
    // alarm here; the 590 family shows the selected channel here.
    int highAlarmEnabled = 0;
    int lowAlarmEnabled = 0;
    QString highAlarm;
    QString lowAlarm;

    // Per catalogue channel (590 family).
    std::array<int, kMaxChannels> channelHighAlarmEnabled{};
    std::array<int, kMaxChannels> channelLowAlarmEnabled{};
    std::array<int, kMaxChannels> channelHighAlarm{};
    std::array<int, kMaxChannels> channelLowAlarm{};

    int overwriteWhenFull = 0;      // 0 "Stop", 1 "Continue&&overwrite oldest point"
    int autoPowerOff = 0;           // 1 "On", 0 "Off"
    int autoStart = 0;              // 1 "Automatic", 0 "Manual"
    std::uint8_t ledFlashCycle = 0; // 0 "No Light", 1 "10s", 2 "20s", 3 "30s"
    int alarmDelay = 0;             // in the current time unit
    int recordHumidity = 0;         // 0 "No", 1 "Yes"
    QString delayUnitLabel;         // the time unit's name beside the delay edit
};

} // namespace qdl
