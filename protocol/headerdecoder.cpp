/*
 * Decodes a logger's header answer, laid out per model encoding, into a DecodedHeader: image size,
 * first sample and block to request, range factor, and a LoggerHeader with counts, interval, date
 * format, alarm limits and start time. It also writes unit indexes and alarm flags into the
 * InstrumentRecord as side effects. DecodeHeader checks the answer against HeaderAnswerLength
 * before reading any field. Multi-byte fields are little-endian.
 */
#include "headerdecoder.h"

#include "localtime.h"

namespace qdl {
namespace {

std::uint32_t U24(std::span<const std::uint8_t> b, std::size_t o) {
    return b[o] | (static_cast<std::uint32_t>(b[o + 1]) << 8) |
           (static_cast<std::uint32_t>(b[o + 2]) << 16);
}
std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t o) {
    return static_cast<std::uint16_t>(b[o] | (b[o + 1] << 8));
}

// The header's start time (six bytes: year - 2000, month, day, hour, minute, second) moved
// on by F intervals in local time, stored as the dataset's start.
void SetStart(LoggerHeader& h, std::span<const std::uint8_t> b, std::size_t o, std::uint32_t f) {
    // Example: with a 60-second interval and f = 10, the stored start moves 600 seconds later,
    // added in local time.
    const DateTime stored{2000 + b[o], b[o + 1], b[o + 2], b[o + 3], b[o + 4], b[o + 5]};
    const DateTime t = AddSecondsLocal(stored, static_cast<std::int64_t>(h.interval()) * f);
    h.setStartYear(static_cast<std::uint16_t>(t.year));
    h.setStartMonth(static_cast<std::uint8_t>(t.month));
    h.setStartDay(static_cast<std::uint8_t>(t.day));
    h.setStartHour(static_cast<std::uint8_t>(t.hour));
    h.setStartMinute(static_cast<std::uint8_t>(t.minute));
    h.setStartSecond(static_cast<std::uint8_t>(t.second));
}

// Returns the block that holds byte f*bytesPerSample. Example: f=300 with 4-byte samples and
// 1024-byte blocks gives 1200/1024 = 1. A zero block size gives block 0.
std::uint16_t FirstBlock(std::uint32_t f, int bytesPerSample, std::uint16_t blockSize) {
    if (blockSize == 0)
        return 0;
    return static_cast<std::uint16_t>((static_cast<std::uint64_t>(f) * bytesPerSample) / blockSize);
}

// Alarm flags of channels 0 and 1 from the 590 family's alarm byte. The header is the
// logger's current truth, so flags are cleared as well as set.
void SetFamily590Alarms(InstrumentRecord& r, std::uint8_t bits) {
    r.alarmEnabled[0][kAlarmLow] = (bits >> 0) & 1;
    r.alarmEnabled[0][kAlarmHigh] = (bits >> 1) & 1;
    r.alarmEnabled[1][kAlarmLow] = (bits >> 2) & 1;
    r.alarmEnabled[1][kAlarmHigh] = (bits >> 3) & 1;
}

// The unit byte picks a unit name of the model; one the model does not list is unusable.
bool NamesAUnit(const ModelInfo& model, int channels, std::uint8_t unit) {
    // The unit must be below kMaxUnits and have a non-empty name for every one of the first
    // channels channels.
    if (unit >= kMaxUnits)
        return false;
    for (int c = 0; c < channels; ++c)
        if (model.channels.units[c][unit].isEmpty())
            return false;
    return true;
}

// Indexed by bits 6–7 of the Photoprobe flag byte.
constexpr float kRangeFactors[4] = {0.1f, 1.0f, 10.0f, 100.0f};

} // namespace

// Returns 0 for any encoding not listed, so the length check in DecodeHeader never fails for it.
std::size_t HeaderAnswerLength(const ModelInfo& model) {
    switch (model.encoding) {
    case SampleEncoding::K63:
        return 20;
    case SampleEncoding::Photoprobe:
        return 16;
    case SampleEncoding::Segmented:
        return 7;
    case SampleEncoding::B:
        return 21;
    case SampleEncoding::QX:
        return 25;
    }
    return 0;
}

DecodedHeader DecodeHeader(std::span<const std::uint8_t> b, InstrumentRecord& r,
                           std::uint16_t blockSize) {
    DecodedHeader d;
    // Without a model, the default status UnknownModel is returned.
    const ModelInfo* model = r.Model();
    if (!model)
        return d;
    if (b.size() < HeaderAnswerLength(*model)) {
        d.status = DecodeStatus::TooShort;
        return d;
    }
    const bool segmented = model->encoding == SampleEncoding::Segmented;
    // Segmented answers hold the 24-bit image size at offset 3; all other layouts hold it at
    // offset 1.
    d.imageSize = segmented ? U24(b, 3) : U24(b, 1);
    if (d.imageSize == 0) {
        d.status = DecodeStatus::NoData;
        return d;
    }
    LoggerHeader& h = d.header;
    // The segmented models' answer ends before the flag byte.
    const std::uint8_t flags = segmented ? 0 : b[7];
    // The single-segment models record every channel of the catalogue in each sample.
    const auto sampleBytes = static_cast<std::uint32_t>(model->bytesPerSample);
    const auto channelCount = static_cast<std::uint8_t>(model->channels.channelCount);
    switch (model->encoding) {
    case SampleEncoding::K63: {
        // Example: a memory position of 1200 with 4-byte samples gives firstSample 300. Flag bits
        // 0–1 are the date format, 2–3 the channel 0 alarms, and 6 the unit of channel 1.
        d.firstSample = U24(b, 4) / sampleBytes;
        d.firstBlock = FirstBlock(d.firstSample, sampleBytes, blockSize);
        h.setSampleCount(d.imageSize / sampleBytes);
        h.setSegmentCount(1);
        h.setDateFormat(flags & 3);
        h.setInterval(U16(b, 8));
        h.setChannelCount(channelCount);
        r.alarmEnabled[0][kAlarmLow] = (flags >> 2) & 1;
        r.alarmEnabled[0][kAlarmHigh] = (flags >> 3) & 1;
        r.unitIndex[1] = (flags >> 6) & 1;
        h.setAlarmHigh(0, U16(b, 10));
        h.setAlarmLow(0, U16(b, 12));
        SetStart(h, b, 14, d.firstSample);
        break;
    }
    case SampleEncoding::Photoprobe:
        d.firstSample = U24(b, 4) / sampleBytes;
        d.firstBlock = FirstBlock(d.firstSample, sampleBytes, blockSize);
        h.setSampleCount(d.imageSize / sampleBytes);
        h.setSegmentCount(1);
        h.setDateFormat((flags >> 4) & 3);
        h.setInterval(U16(b, 8));
        h.setChannelCount(channelCount);
        // Photoprobe has no alarms. Bit 3 picks the unit and bits 4–5 the date format.
        r.alarmEnabled[0] = {false, false};
        r.unitIndex[0] = (flags >> 3) & 1;
        d.rangeFactor = kRangeFactors[(flags >> 6) & 3];
        SetStart(h, b, 10, d.firstSample);
        break;
    case SampleEncoding::Segmented: {
        // The record's own channel count is used when positive; otherwise the catalogue's count is
        // used.
        const int channels = r.channelCount > 0 ? r.channelCount : model->channels.channelCount;
        if (!NamesAUnit(*model, 4, b[6])) {
            d.status = DecodeStatus::BadIndex;
            return d;
        }
        d.firstBlock = 1;
        for (int c = 0; c < 4; ++c)
            r.unitIndex[c] = b[6];
        h.setChannelCount(static_cast<std::uint8_t>(channels));
        const std::uint16_t segments = U16(b, 1);
        h.setSegmentCount(segments);
        // Example: imageSize 1000 with 5 segments and 2 channels gives (1000 − 50) / 4 = 237
        // samples.
        const std::uint64_t headerBytes = 10ull * segments;
        h.setSampleCount(
            d.imageSize > headerBytes
                ? static_cast<std::uint32_t>((d.imageSize - headerBytes) / (2ull * channels))
                : 0);
        h.setDateFormat(1);
        h.clearIntervalAndStart();
        break;
    }
    case SampleEncoding::B: {
        d.firstBlock = 0;
        h.setSegmentCount(1);
        h.setDateFormat(flags & 3);
        h.setInterval(U16(b, 9));
        // A nonzero b[4] means humidity is recorded: 2 channels in 4-byte samples, else 1 channel
        // in 2-byte samples. The start time is not shifted.
        const bool humidity = b[4] != 0;
        h.setChannelCount(humidity ? 2 : 1);
        h.setSampleCount(d.imageSize / (humidity ? 4 : 2));
        SetFamily590Alarms(r, b[8]);
        r.unitIndex[0] = (flags >> 2) & 1;
        h.setAlarmLow(0, b[11]);
        h.setAlarmHigh(0, b[12]);
        h.setAlarmLow(1, b[13]);
        h.setAlarmHigh(1, b[14]);
        SetStart(h, b, 15, 0);
        break;
    }
    case SampleEncoding::QX: {
        d.firstSample = U24(b, 4) / sampleBytes;
        d.firstBlock = FirstBlock(d.firstSample, sampleBytes, blockSize);
        h.setSampleCount(d.imageSize / sampleBytes);
        h.setSegmentCount(1);
        h.setDateFormat(flags & 3);
        h.setInterval(U16(b, 9));
        h.setChannelCount(channelCount);
        SetFamily590Alarms(r, b[8]);
        // One flag bit sets the unit of the first three channels.
        for (int c = 0; c < 3; ++c)
            r.unitIndex[c] = (flags >> 2) & 1;
        h.setAlarmLow(0, U16(b, 11));
        h.setAlarmHigh(0, U16(b, 13));
        h.setAlarmLow(1, U16(b, 15));
        h.setAlarmHigh(1, U16(b, 17));
        SetStart(h, b, 19, d.firstSample);
        break;
    }
    }
    d.status = DecodeStatus::Ok;
    return d;
}

} // namespace qdl
