/*
 * Picks the text shown to the user after a logger acknowledges a settings frame. The model's
 * catalogue entry names the byte and bit in the frame that mean automatic start, and it also names
 * which set of texts to use. A set bit gives the "running" text, and a clear bit gives the
 * instructions for starting the logger.
 */
#include "settingsack.h"

#include "modelcatalogue.h"

namespace qdl {
namespace {

struct AckTexts {
    const char16_t* running;
    const char16_t* howToStart;
};

constexpr const char16_t* kRunningEn = u"DATA LOGGER is running.";

// Both pointers are null for None, and the caller reads that as "this model gets no message".
AckTexts TextsOf(AckMessages messages) {
    switch (messages) {
    case AckMessages::German:
        return {u"DATA LOGGER l\u00e4uft.",
                u"Dr\u00fccken Sie die HOLD-Taste und halten Sie diese f\u00fcr ca. 2 Sekunden "
                u"gedr\u00fcckt, bis \"REC\" im Display angezeigt wird. Dadurch starten Sie den "
                u"Logging-Prozess."};
    case AckMessages::RecButton:
        return {kRunningEn, u"To start the recording session press REC button on the DATA LOGGER."};
    case AckMessages::AnyButton:
        return {kRunningEn, u"To start the recording session press any button on the DATA LOGGER."};
    case AckMessages::None:
        break;
    }
    return {nullptr, nullptr};
}

} // namespace

std::optional<QString> SettingsAckMessage(QStringView modelCode,
                                          std::span<const std::uint8_t> frame) {
    const ModelInfo* model = FindModel(modelCode);
    if (!model || model->autoStartByte < 0)
        return std::nullopt;
    const AckTexts texts = TextsOf(model->ackMessages);
    if (!texts.running)
        return std::nullopt;
    const auto at = static_cast<std::size_t>(model->autoStartByte);
    // A frame too short to hold the byte counts as not started, so the user gets the start
    // instructions. Example: byte 5 and bit 2 with frame[5] = 0x04 give the running text.
    const bool autoStart = at < frame.size() && ((frame[at] >> model->autoStartBit) & 1);
    return QString::fromUtf16(autoStart ? texts.running : texts.howToStart);
}

} // namespace qdl
