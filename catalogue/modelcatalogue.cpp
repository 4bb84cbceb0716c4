#include "modelcatalogue.h"

namespace qdl {
namespace {

const QString kDegC = QStringLiteral(u"\u00B0C");
const QString kDegF = QStringLiteral(u"\u00B0F");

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

// W2 and W4 differ only in their channel count; all four names are filled in for both.
ModelInfo Thermocouple(const char* code, int channels) {
    return {
        code,
        9600,
        15,
        1024,
        SettingsDialogKind::General,
        IconPair::Probe,
        Layout({"T1", "T2", "T3", "T4"},
               {{kDegC, kDegF, "K"}, {kDegC, kDegF, "K"}, {kDegC, kDegF, "K"}, {kDegC, kDegF, "K"}},
               channels),
        SampleEncoding::Segmented,
        2 * channels,
        DisplayRule::Thermocouple,
        {0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0},
        0,
        16};
}

// 590QX and V7260 behave identically everywhere.
ModelInfo TwoThermocouplesAndAir(const char* code) {
    return {code,
            115200,
            20,
            2048,
            SettingsDialogKind::LedCycle,
            IconPair::Family590,
            Layout({"TK1 Temperature", "TK2 Temperature", "Air Temperature", "Relative Humidity"},
                   {{kDegC, kDegF}, {kDegC, kDegF}, {kDegC, kDegF}, {"%RH"}}, 4),
            SampleEncoding::QX,
            8,
            DisplayRule::QX,
            {0, 0, 0, 0, 0},
            {0, 0, 0, 0, 0},
            67584,
            16};
}

const std::array<ModelInfo, 7>& Table() {
    static const std::array<ModelInfo, 7> table = {{
        {"K63",
         115200,
         15,
         1024,
         SettingsDialogKind::General,
         IconPair::CarbonDioxide,
         Layout({"CO2", "Temperature", "Relative Humidity"}, {{"ppm"}, {kDegC, kDegF}, {"%RH"}}, 3),
         SampleEncoding::K63,
         6,
         DisplayRule::Plain,
         {1, 1, 1, 1, 1},
         {0, 1, 1, 0, 0},
         50568,
         16},
        Thermocouple("W2", 2),
        Thermocouple("W4", 4),
        {"PHOTOPROBE",
         115200,
         15,
         1024,
         SettingsDialogKind::General,
         IconPair::Probe,
         Layout({"Illuminance"}, {{"Lux", "FC"}}, 1),
         SampleEncoding::Photoprobe,
         3,
         DisplayRule::Illuminance,
         {0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0},
         87040,
         16},
        TwoThermocouplesAndAir("590QX"),
        TwoThermocouplesAndAir("V7260"),
        {"590B",
         115200,
         18,
         0,
         SettingsDialogKind::ColdChain,
         IconPair::Family590,
         Layout({"Air Temperature", "Relative Humidity"}, {{kDegC, kDegF}, {"%RH"}}, 2),
         SampleEncoding::B,
         4,
         DisplayRule::Plain,
         {0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0},
         k590BCapacityWithHumidity,
         8},
    }};
    return table;
}

} // namespace

std::span<const ModelInfo> AllModels() {
    return Table();
}

const ModelInfo* FindModel(QStringView code) {
    for (const auto& m : Table())
        if (code == QLatin1StringView(m.code))
            return &m;
    return nullptr;
}

bool IsAcceptedModel(QStringView code) {
    return FindModel(code) != nullptr;
}

int SignedAlarmLimit(const ModelInfo* model, std::uint16_t field) {
    if (model && model->alarmLimitBits == 8)
        return static_cast<std::int8_t>(static_cast<std::uint8_t>(field));
    return static_cast<std::int16_t>(field);
}

QStringView ModelCodeOf(QStringView instrumentName) {
    const auto pos = instrumentName.indexOf(u'_');
    return pos < 0 ? instrumentName : instrumentName.left(pos);
}

} // namespace qdl
