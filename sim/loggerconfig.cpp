/*
 * Derives a logger's memory geometry from its model and configuration: block size, recorded
 * channels, bytes per sample, sample capacity and the ring position the header can carry. The
 * model's encoding drives each choice. SampleBytes depends on RecordedChannels, and CapacityOf
 * uses SampleBytes for the segmented models.
 */
#include "loggerconfig.h"

#include <algorithm>

namespace qdl::sim {

std::uint16_t DefaultBlockSize(const ModelInfo& model) {
    switch (model.encoding) {
    case SampleEncoding::QX:
        return 2048;
    case SampleEncoding::Segmented:
        return 256;
    case SampleEncoding::K63:
    case SampleEncoding::Photoprobe:
    case SampleEncoding::B:
        break;
    }
    return 1024;
}

int RecordedChannels(const ModelInfo& model, const LoggerConfig& config) {
    // Only the B encoding can drop a channel: without humidity it records one.
    if (model.encoding == SampleEncoding::B && !config.recordHumidity)
        return 1;
    return model.channels.channelCount;
}

int SampleBytes(const ModelInfo& model, const LoggerConfig& config) {
    switch (model.encoding) {
    case SampleEncoding::K63:
        return 6;
    case SampleEncoding::Photoprobe:
        return 3;
    case SampleEncoding::QX:
        return 8;
    case SampleEncoding::B:
    case SampleEncoding::Segmented:
        // Two bytes per recorded channel, so a B logger without humidity uses 2 bytes a sample.
        return 2 * RecordedChannels(model, config);
    }
    return 1;
}

std::uint32_t CapacityOf(const ModelInfo& model, const LoggerConfig& config) {
    switch (model.encoding) {
    case SampleEncoding::B:
        return LogCapacity(model, config.recordHumidity);
    case SampleEncoding::Segmented: {
        // Each segment header takes 10 bytes, and room for at least one is reserved. Example: with
        // 3 segments and 2 channels, the capacity is (65536 - 30) / 4 = 16376 samples.
        const std::uint32_t headers =
            10u * static_cast<std::uint32_t>(std::max(config.segments, 1));
        return (kSegmentedMemoryBytes - headers) /
               static_cast<std::uint32_t>(SampleBytes(model, config));
    }
    case SampleEncoding::K63:
    case SampleEncoding::Photoprobe:
    case SampleEncoding::QX:
        break;
    }
    return model.logCapacity;
}

} // namespace qdl::sim

namespace qdl::sim {

std::uint32_t EffectiveMemoryPosition(const ModelInfo& model, const LoggerConfig& config) {
    switch (model.encoding) {
    case SampleEncoding::K63:
    case SampleEncoding::Photoprobe:
    case SampleEncoding::QX:
        // The position is capped so that it times bytesPerSample stays within the 24-bit field;
        // the other encodings get 0.
        return std::min(config.memoryPosition,
                        kMax24Bit / static_cast<std::uint32_t>(model.bytesPerSample));
    case SampleEncoding::B:
    case SampleEncoding::Segmented:
        break;
    }
    return 0;
}

} // namespace qdl::sim
