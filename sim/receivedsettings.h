// Reading a received settings frame into the logger's settings.
#pragma once

#include "loggerconfig.h"

#include <cstdint>
#include <span>
#include <string>

namespace qdl::sim {

struct SettingsOutcome {
    bool taken = false;  // false: the model takes no settings frame, or the frame is unusable
    std::string problem; // why it was not taken
};

// Applies a whole settings frame (frame-length bytes, 0xF0 0xFF first) of the model to
// config: clock (as the new start), interval, date format, units, alarms, start method
// and the stored-only settings.
SettingsOutcome ApplySettingsFrame(const ModelInfo& model, std::span<const std::uint8_t> frame,
                                   LoggerConfig& config);

} // namespace qdl::sim
