// One connected logger as the instrument table holds it.
#pragma once

#include "instrumentid.h"
#include "modelcatalogue.h"

#include <QString>
#include <array>
#include <cstdint>

namespace qdl {

struct InstrumentRecord {
    QString modelCode;
    QString serialNumber;
    std::uint8_t comPort = 0; // n of ttyUSBn
    QString devicePath;       // where the port is opened; empty: made from comPort
    std::int32_t baudRate = 0;
    std::int16_t channelCount = 0;
    std::array<QString, kMaxChannels> channelName;
    std::array<std::array<QString, kMaxUnits>, kMaxChannels> unitName;
    std::array<std::uint8_t, kMaxChannels> unitIndex{};
    std::array<std::uint8_t, kMaxChannels> axisOf{};
    std::array<std::array<bool, 2>, kMaxChannels> alarmEnabled{}; // [c][kAlarmLow], [c][kAlarmHigh]

    // "MODEL_SERIAL", the instrument name of its datasets.
    QString InstrumentName() const { return InstrumentId{modelCode, serialNumber}.Name(); }
    const ModelInfo* Model() const { return FindModel(modelCode); }
};

// The fill on opening: line speed, names, units, axes and cleared alarm flags from the
// catalogue. Returns false (record unchanged) for a code the catalogue does not know.
bool FillOnOpening(InstrumentRecord& record);

} // namespace qdl
