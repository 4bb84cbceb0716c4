#include "settingsack.h"

#include <array>

namespace qdl {
namespace {

struct AckRule {
    const char16_t* model;
    std::size_t byte; // where the automatic-start bit sits in the frame
    int bit;
    const char16_t* running;
    const char16_t* howToStart;
};

constexpr const char16_t* kRunningEn = u"DATA LOGGER is running.";
constexpr const char16_t* kPressAnyButton =
    u"To start the recording session press any button on the DATA LOGGER.";

constexpr std::array<AckRule, 5> kRules{{
    {u"K63", 14, 7, u"DATA LOGGER l\u00e4uft.",
     u"Dr\u00fccken Sie die HOLD-Taste und halten Sie diese f\u00fcr ca. 2 Sekunden gedr\u00fcckt, "
     u"bis \"REC\" im Display angezeigt wird. Dadurch starten Sie den Logging-Prozess."},
    {u"PHOTOPROBE", 10, 2, kRunningEn,
     u"To start the recording session press REC button on the DATA LOGGER."},
    {u"590QX", 2, 3, kRunningEn, kPressAnyButton},
    {u"V7260", 2, 3, kRunningEn, kPressAnyButton},
    {u"590B", 2, 3, kRunningEn, kPressAnyButton},
}};

} // namespace

std::optional<QString> SettingsAckMessage(QStringView modelCode,
                                          std::span<const std::uint8_t> frame) {
    for (const AckRule& rule : kRules) {
        if (modelCode != QStringView(rule.model))
            continue;
        const bool autoStart = rule.byte < frame.size() && ((frame[rule.byte] >> rule.bit) & 1);
        return QString::fromUtf16(autoStart ? rule.running : rule.howToStart);
    }
    return std::nullopt;
}

} // namespace qdl
