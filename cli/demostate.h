// The demo loggers live only as long as one command. What a real logger keeps between
// commands - the settings last written to it and whether they started a recording - is
// carried in a small file beside the remembered-settings file, so that 'configure
// --demo' followed by 'download --demo' behaves as it would with hardware.
#pragma once

#include <QString>
#include <cstdint>
#include <span>

namespace qdl::sim {
class DemoLoggers;
}

namespace qdl::cli {

QString DemoStatePath();

// Gives every demo logger the settings the file holds for it; a missing or unreadable
// file leaves the loggers as generated.
void RestoreDemoState(sim::DemoLoggers& demo);

// Records the settings frame a demo logger acknowledged; recording: the frame started a
// recording (automatic start), so downloads are refused until new settings stop it.
void RememberDemoSettings(const QString& instrumentName, std::span<const std::uint8_t> frame,
                          bool recording);

} // namespace qdl::cli
