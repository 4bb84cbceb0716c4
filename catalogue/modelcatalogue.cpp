/*
 * Holds the seven accepted logger models in one table, built on the first call and kept for the
 * rest of the program, and answers every model question from it. Lookups go by exact,
 * case-sensitive model code, and the pointers and references they hand out point into that table.
 * The other helpers read an entry's alarm-channel mask, capacity fields, alarm-limit width and
 * statistics rule. Thermocouple and TwoThermocouplesAndAir each build the entries of two codes,
 * and Layout fills in their channel names and units.
 */
#include "modelcatalogue.h"

#include "displaylimits.h"
#include "instrumentid.h"

namespace qdl {
namespace {

const QString kDegC = QStringLiteral(u"\u00B0C");
const QString kDegF = QStringLiteral(u"\u00B0F");

// Copies names and unit lists in the order given into slots 0, 1, 2…, and the indices are not
// checked, so no list may be longer than the array it fills. Slots not listed keep their defaults.
// The count is stored as given and may be smaller than the number of names: W2 gets four names but
// a count of 2.
ChannelLayout Layout(std::initializer_list<QString> names,
                     std::initializer_list<std::initializer_list<QString>> units, int count) {
    ChannelLayout l;
    l.channelCount = count;
    int i = 0;
    for (const auto& n : names)
        l.names[i++] = n;
    i = 0;
    for (const auto& list : units) {
        int u = 0;
        for (const auto& name : list)
            l.units[i][u++] = name;
        ++i;
    }
    return l;
}

// Every reading is a measurement.
constexpr StatisticsRule kEveryReading = {.maxStart = -1000.0f,
                                          .minStart = 5000000.0f,
                                          .extremes = CountedReadings::Every,
                                          .average = CountedReadings::Every,
                                          .noAverage = 0.0f};

// W2 and W4 differ only in their channel count; all four names are filled in for both.
ModelInfo Thermocouple(const char* code, int channels) {
    // The sample size follows the count at 2 bytes a channel, so W2 stores 4 bytes per sample and
    // W4 stores 8. Members not named here keep ModelInfo's default values.
    return {
        .code = code,
        .lineSpeed = 9600,
        .frameLength = 15,
        .blockWrap = 1024,
        .settingsDialog = SettingsDialogKind::General,
        .iconPair = IconPair::Probe,
        .channels = Layout(
            {"T1", "T2", "T3", "T4"},
            {{kDegC, kDegF, "K"}, {kDegC, kDegF, "K"}, {kDegC, kDegF, "K"}, {kDegC, kDegF, "K"}},
            channels),
        .encoding = SampleEncoding::Segmented,
        .bytesPerSample = 2 * channels,
        .displayRule = DisplayRule::Thermocouple,
        .openingAxisOf = {0, 0, 0, 0, 0},
        .graphAxisOf = {0, 0, 0, 0, 0},
        .logCapacity = 0,
        .alarmLimitBits = 16,
        .settingsFrame = SettingsFrameLayout::None,
        // An open or faulty thermocouple stays out of the extremes, not out of the sum:
        // the texts show the average of a channel with such a reading as "----".
        .statistics = {.maxStart = -1000.0f,
                       .minStart = 20000.0f,
                       .extremes = CountedReadings::Measured,
                       .average = CountedReadings::Every,
                       .noAverage = 0.0f},
    };
}

// 590QX and V7260 behave identically everywhere.
ModelInfo TwoThermocouplesAndAir(const char* code) {
    // Only the code differs between the two entries, so FindModel tells them apart by code alone.
    // The mask 0b0011 selects channels 0 and 1, which AlarmChannels returns as {0, 1}.
    return {
        .code = code,
        .lineSpeed = 115200,
        .frameLength = 20,
        .blockWrap = 2048,
        .settingsDialog = SettingsDialogKind::LedCycle,
        .iconPair = IconPair::Family590,
        .channels =
            Layout({"TK1 Temperature", "TK2 Temperature", "Air Temperature", "Relative Humidity"},
                   {{kDegC, kDegF}, {kDegC, kDegF}, {kDegC, kDegF}, {"%RH"}}, 4),
        .encoding = SampleEncoding::QX,
        .bytesPerSample = 8,
        .displayRule = DisplayRule::QX,
        .openingAxisOf = {0, 0, 0, 0, 0},
        .graphAxisOf = {0, 0, 0, 0, 0},
        .logCapacity = 67584,
        .alarmLimitBits = 16,
        .settingsFrame = SettingsFrameLayout::QX,
        .fastestSampleSeconds = 0,
        .logCapacityWithoutHumidity = 0,
        .settingsAlarmChannels = 0b0011, // the thermocouples
        .autoStartByte = 2,
        .autoStartBit = 3,
        .ackMessages = AckMessages::AnyButton,
        // An open thermocouple is no temperature: out of the extremes and the average. A
        // channel open throughout averages to the open mark, which shows "----" again.
        .statistics = {.maxStart = -1000.0f,
                       .minStart = 5000000.0f,
                       .extremes = CountedReadings::Measured,
                       .average = CountedReadings::Measured,
                       .noAverage = static_cast<float>(display::kQxOpen)},
    };
}

// Built once, on the first call. AllModels lists the entries in this order, and FindModel returns
// the first one whose code matches.
const std::array<ModelInfo, 7>& Table() {
    // Adding a model means raising the 7 both here and in the return type. Listing more entries
    // than the size does not compile.
    static const std::array<ModelInfo, 7> table = {{
        {
            .code = "K63",
            .lineSpeed = 115200,
            .frameLength = 15,
            .blockWrap = 1024,
            .settingsDialog = SettingsDialogKind::General,
            .iconPair = IconPair::CarbonDioxide,
            .channels = Layout({"CO2", "Temperature", "Relative Humidity"},
                               {{"ppm"}, {kDegC, kDegF}, {"%RH"}}, 3),
            .encoding = SampleEncoding::K63,
            .bytesPerSample = 6,
            .displayRule = DisplayRule::Plain,
            .openingAxisOf = {1, 1, 1, 1, 1},
            .graphAxisOf = {0, 1, 1, 0, 0},
            .logCapacity = 50568,
            .alarmLimitBits = 16,
            .settingsFrame = SettingsFrameLayout::K63,
            .fastestSampleSeconds = 2,
            .logCapacityWithoutHumidity = 0,
            .settingsAlarmChannels = 0b001, // CO2 only
            .autoStartByte = 14,
            .autoStartBit = 7,
            .ackMessages = AckMessages::German,
            .statistics = kEveryReading,
        },
        Thermocouple("W2", 2),
        Thermocouple("W4", 4),
        {
            .code = "PHOTOPROBE",
            .lineSpeed = 115200,
            .frameLength = 15,
            .blockWrap = 1024,
            .settingsDialog = SettingsDialogKind::General,
            .iconPair = IconPair::Probe,
            .channels = Layout({"Illuminance"}, {{"Lux", "FC"}}, 1),
            .encoding = SampleEncoding::Photoprobe,
            .bytesPerSample = 3,
            .displayRule = DisplayRule::Illuminance,
            .openingAxisOf = {0, 0, 0, 0, 0},
            .graphAxisOf = {0, 0, 0, 0, 0},
            .logCapacity = 87040,
            .alarmLimitBits = 16,
            .settingsFrame = SettingsFrameLayout::Photoprobe,
            .fastestSampleSeconds = 0,
            .logCapacityWithoutHumidity = 0,
            .settingsAlarmChannels = 0,
            .autoStartByte = 10,
            .autoStartBit = 2,
            .ackMessages = AckMessages::RecButton,
            .statistics = kEveryReading,
        },
        TwoThermocouplesAndAir("590QX"),
        TwoThermocouplesAndAir("V7260"),
        {
            .code = "590B",
            .lineSpeed = 115200,
            .frameLength = 18,
            .blockWrap = 0,
            .settingsDialog = SettingsDialogKind::ColdChain,
            .iconPair = IconPair::Family590,
            .channels =
                Layout({"Air Temperature", "Relative Humidity"}, {{kDegC, kDegF}, {"%RH"}}, 2),
            .encoding = SampleEncoding::B,
            .bytesPerSample = 4,
            .displayRule = DisplayRule::Plain,
            .openingAxisOf = {0, 0, 0, 0, 0},
            .graphAxisOf = {0, 0, 0, 0, 0},
            .logCapacity = k590BCapacityWithHumidity,
            .alarmLimitBits = 8,
            .settingsFrame = SettingsFrameLayout::B,
            .fastestSampleSeconds = 0,
            .logCapacityWithoutHumidity = k590BCapacityWithoutHumidity,
            .settingsAlarmChannels = 0b11,
            .autoStartByte = 2,
            .autoStartBit = 3,
            .ackMessages = AckMessages::AnyButton,
            .statistics = kEveryReading,
        },
    }};
    return table;
}

} // namespace

// Spans the static table, so it stays valid for the whole program.
std::span<const ModelInfo> AllModels() {
    return Table();
}

// Scans all seven entries and compares the whole code exactly: "w4" and "W4_00003" both give
// nullptr. Pass a name through ModelCodeOf first.
const ModelInfo* FindModel(QStringView code) {
    for (const auto& m : Table())
        if (code == QLatin1StringView(m.code))
            return &m;
    return nullptr;
}

bool IsAcceptedModel(QStringView code) {
    return FindModel(code) != nullptr;
}

// Takes the bits of settingsAlarmChannels only below the channel count and kMaxChannels. K63's
// 0b001 gives {0}, 590B's 0b11 gives {0, 1}, and PHOTOPROBE's 0 gives an empty list.
std::vector<int> AlarmChannels(const ModelInfo& model) {
    std::vector<int> channels;
    for (int c = 0; c < model.channels.channelCount && c < kMaxChannels; ++c)
        if ((model.settingsAlarmChannels >> c) & 1)
            channels.push_back(c);
    return channels;
}

// A logCapacityWithoutHumidity of 0 means there is no separate figure, so the flag changes nothing
// for those models. In this table only 590B has one: without humidity it gets
// k590BCapacityWithoutHumidity.
std::uint32_t LogCapacity(const ModelInfo& model, bool recordHumidity) {
    return recordHumidity || model.logCapacityWithoutHumidity == 0
               ? model.logCapacity
               : model.logCapacityWithoutHumidity;
}

// Sign-extends from the model's limit width. With 8 bits (590B here) only the low byte counts:
// 0x00FF gives -1. With 16 bits, or with no model, 0x00FF gives 255 and 0xFFFF gives -1.
int SignedAlarmLimit(const ModelInfo* model, std::uint16_t field) {
    if (model && model->alarmLimitBits == 8)
        return static_cast<std::int8_t>(static_cast<std::uint8_t>(field));
    return static_cast<std::int16_t>(field);
}

// Returns a view into the caller's string, so that string must outlive the result. Only the
// model's length is taken from the parsed copy. "W4_00003" gives "W4"; a name without "_" comes
// back whole.
QStringView ModelCodeOf(QStringView instrumentName) {
    const InstrumentId id = InstrumentId::Parse(instrumentName);
    return id.model ? instrumentName.left(id.model->size()) : instrumentName;
}

// A null model, such as an unknown code from FindModel, falls back to counting every reading. The
// static rule keeps the returned reference valid.
const StatisticsRule& StatisticsRuleOf(const ModelInfo* model) {
    static constexpr StatisticsRule kUnknown = kEveryReading;
    return model ? model->statistics : kUnknown;
}

} // namespace qdl
