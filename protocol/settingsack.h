// What the user is told when a logger acknowledges a settings frame: whether it is
// already running or how to start it, from the frame's automatic-start bit.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <span>

namespace qdl {

// The logger's answer to a settings frame.
struct SettingsAck {
    bool taken = false; // the logger took the settings
    QString message;    // what the user was told; empty when nothing (or not taken)
};

// The message for an acknowledged settings frame of the model; nothing for models that
// get no message (W2, W4) or codes the table does not know.
std::optional<QString> SettingsAckMessage(QStringView modelCode,
                                          std::span<const std::uint8_t> frame);

} // namespace qdl
