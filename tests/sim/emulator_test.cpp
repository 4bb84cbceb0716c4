// The emulator core per model: header answers as the decoder reads them, downloads that
// give back the image, block wrap, the recording and empty answers, and the truth.
#include "datasetbuilder.h"
#include "memorygenerator.h"
#include "simtestsupport.h"

#include <gtest/gtest.h>

namespace qdl::testing {
namespace {

using sim::LoggerConfig;
using sim::LoggerEmulator;

// One model's settings for the emulator plus what the header decoded from its download must
// report; the expected columns are what the decoder reads back, so they differ per model even
// though every row shares the same common config.
struct ModelCase {
    const char* code;
    std::uint32_t samples;
    std::uint32_t position; // memory position in samples
    std::uint16_t blockSize;
    // What the decoded header must give back for the common settings below.
    std::array<std::uint8_t, 4> unitIndex;
    // Alarm enabled flags per channel, each pair compared whole against the record's alarmEnabled
    // entry for that channel.
    std::array<std::array<bool, 2>, 2> alarms;
    std::array<std::uint16_t, 4> limits; // low 0, high 0, low 1, high 1 as decoded
    // Expected decoded date format: the common config sets 2, while W2 and W4 are expected to
    // decode 1.
    int dateFormat;
};

// Lets gtest print a failing parameter by its model code instead of a byte dump of the struct.
void PrintTo(const ModelCase& c, std::ostream* os) {
    *os << c.code;
}

// Builds the config every per-model test starts from: the case's model, size, position and block
// size, plus fixed interval, date format, start, units and alarm settings that the expected values
// in kModels are written against.
LoggerConfig CommonConfig(const ModelCase& c) {
    LoggerConfig config;
    config.modelCode = QString::fromLatin1(c.code);
    config.sampleCount = c.samples;
    config.memoryPosition = c.position;
    config.blockSize = c.blockSize;
    config.interval = 30;
    config.dateFormat = 2;
    config.start = {2016, 3, 7, 9, 15, 0};
    config.unitIndex = {1, 1, 1, 1, 1};
    config.alarmEnabled = {{{true, false}, {false, true}}};
    // Limits -10/85 on channel 0 and 5/90 on channel 1; the W2, W4 and PHOTOPROBE rows expect all
    // four limits to decode as zero.
    config.alarmLimit = {{{-10, 85}, {5, 90}}};
    return config;
}

// -10 in 16-bit two's complement, the expected channel 0 low limit for K63, 590QX and V7260; the
// 590B row expects 0xF6, the 8-bit form.
constexpr std::uint16_t kMinus10 = 0xFFF6;

// Each row runs through every TEST_P below; for example PHOTOPROBE gives back unit index 1 only
// for channel 0, although the config sets 1 everywhere.
const ModelCase kModels[] = {
    // K63: P = 600 with 256-byte blocks starts at block 2, as a ring that has moved on.
    {"K63", 3000, 100, 256, {0, 1, 0, 0}, {{{1, 0}, {0, 0}}}, {kMinus10, 85, 0, 0}, 2},
    {"W2", 5000, 0, 0, {1, 1, 1, 1}, {{{0, 0}, {0, 0}}}, {0, 0, 0, 0}, 1},
    {"W4", 4000, 0, 0, {1, 1, 1, 1}, {{{0, 0}, {0, 0}}}, {0, 0, 0, 0}, 1},
    {"PHOTOPROBE", 2000, 50, 0, {1, 0, 0, 0}, {{{0, 0}, {0, 0}}}, {0, 0, 0, 0}, 2},
    {"590QX", 1500, 300, 0, {1, 1, 1, 0}, {{{1, 0}, {0, 1}}}, {kMinus10, 85, 5, 90}, 2},
    {"V7260", 1500, 300, 0, {1, 1, 1, 0}, {{{1, 0}, {0, 1}}}, {kMinus10, 85, 5, 90}, 2},
    {"590B", 700, 0, 0, {1, 0, 0, 0}, {{{1, 0}, {0, 1}}}, {0xF6, 85, 5, 90}, 2},
};

class EmulatorPerModel : public ::testing::TestWithParam<ModelCase> {};

// Runs a full download and checks the decoded header against both the case's expected values and
// the emulator's own truth.
TEST_P(EmulatorPerModel, HeaderAnswerDecodesToWhatTheLoggerHolds) {
    const ModelCase& c = GetParam();
    LoggerEmulator emu(CommonConfig(c));
    const Download d = RunDownload(emu);
    // Stops here if decoding failed, since every later check reads the decoded header.
    ASSERT_EQ(d.decoded.status, DecodeStatus::Ok);
    const sim::MemoryTruth& truth = emu.Truth();
    const LoggerHeader& h = d.decoded.header;

    // The status answer's second byte carries the header length, and bytes 2 and 3 carry the block
    // size low byte first, e.g. 0x00, 0x01 for 256.
    EXPECT_EQ(d.statusAnswer[1], d.header.size());
    EXPECT_EQ(d.statusAnswer[2] | (d.statusAnswer[3] << 8), emu.BlockSize());
    EXPECT_EQ(d.header.size(), HeaderAnswerLength(emu.Model()));
    EXPECT_EQ(d.decoded.imageSize, emu.Image().size());
    EXPECT_EQ(h.sampleCount(), c.samples);
    EXPECT_EQ(h.sampleCount(), truth.sampleCount);
    EXPECT_EQ(h.segmentCount(), truth.segments.size());
    EXPECT_EQ(h.channelCount(), truth.channelCount);
    EXPECT_EQ(h.dateFormat(), c.dateFormat);
    // The first sample index is the configured memory position, e.g. 100 for K63.
    EXPECT_EQ(d.decoded.firstSample, c.position);
    EXPECT_EQ(d.decoded.firstBlock, emu.FirstBlock());
    // Start time and interval are compared only for a single run, because each segment carries its
    // own; for K63 at position 100 the expected start is 3000 seconds after the configured one.
    if (truth.segments.size() == 1) {
        EXPECT_EQ(h.interval(), 30);
        // The data starts F intervals after the stored start time.
        const DateTime expected = AddSecondsLocal(emu.Config().start, 30LL * c.position);
        EXPECT_EQ(truth.segments[0].start, expected);
        EXPECT_EQ((DateTime{h.startYear(), h.startMonth(), h.startDay(), h.startHour(),
                            h.startMinute(), h.startSecond()}),
                  expected);
    }
    // Four unit indices are compared although the config sets five.
    for (int ch = 0; ch < 4; ++ch)
        EXPECT_EQ(d.record.unitIndex[ch], c.unitIndex[ch]) << "channel " << ch;
    // Limits are laid out low, high per channel, so channel 1 reads entries 2 and 3.
    for (int ch = 0; ch < 2; ++ch) {
        EXPECT_EQ(d.record.alarmEnabled[ch], c.alarms[ch]) << "channel " << ch;
        EXPECT_EQ(h.alarmLow(ch), c.limits[2 * ch]);
        EXPECT_EQ(h.alarmHigh(ch), c.limits[2 * ch + 1]);
    }
}

// Downloads, checks the raw bytes and the frame log, then builds a dataset from the download and
// compares it with the generated truth.
TEST_P(EmulatorPerModel, BlocksGiveBackTheImageAndTheDatasetTheTruth) {
    const ModelCase& c = GetParam();
    LoggerEmulator emu(CommonConfig(c));
    Download d = RunDownload(emu);
    // Every later check depends on the downloaded bytes matching, so a mismatch stops the test
    // here.
    ASSERT_EQ(d.image, emu.Image());
    EXPECT_TRUE(emu.Log().Violations().empty()) << emu.Log().Violations().front().text;
    // Only the last block is short, and only its request carries the flag.
    const auto& frames = emu.Log().Frames();
    // Starts at 1, leaving the first logged frame out of the block checks.
    for (std::size_t i = 1; i < frames.size(); ++i) {
        const bool last = i + 1 == frames.size();
        // The flag is expected only on the final frame and only when the image is not a whole
        // number of blocks; 18000 bytes in 256-byte blocks, for example, leave 80 for a flagged
        // last request, while an exact fit expects no flag at all.
        EXPECT_EQ(frames[i].lastBlockFlag, last && emu.Image().size() % emu.BlockSize() != 0);
        if (!last) {
            EXPECT_EQ(frames[i].answerBytes, emu.BlockSize());
        }
    }

    CDataloggerDoc doc;
    // Builds the dataset from the same pieces a program would have after a download: the record,
    // decoded header, image and range factor.
    BuildDataset(doc, d.record, d.decoded.header, d.image, d.decoded.rangeFactor);
    const sim::MemoryTruth& truth = emu.Truth();
    // Sizes are asserted first so the element comparisons below never run past either side.
    ASSERT_EQ(doc.m_values.size(), truth.values.size());
    EXPECT_EQ(doc.m_values, truth.values);
    ASSERT_EQ(doc.m_segments.size(), truth.segments.size());
    for (std::size_t s = 0; s < truth.segments.size(); ++s) {
        const auto& seg = truth.segments[s];
        EXPECT_EQ(doc.m_segments[s].sampleCount, seg.sampleCount);
        EXPECT_EQ(doc.m_segments[s].interval, seg.interval);
        EXPECT_EQ(doc.m_segments[s].start.ToDateTime(), seg.start);
    }
}

// A recording logger answers a status request with the four bytes shown and gives nothing for a
// block request, logging one WhileRecording violation; once recording stops, the same emulator
// serves a full download.
TEST_P(EmulatorPerModel, RecordingLoggerAnswersEA) {
    LoggerConfig config = CommonConfig(GetParam());
    config.recording = true;
    LoggerEmulator emu(config);
    const auto answer = Joined(emu.Receive(StatusRequest(emu.Model())));
    EXPECT_EQ(answer, (std::vector<std::uint8_t>{0xEA, 0, 0, 0}));
    EXPECT_TRUE(Joined(emu.Receive(BlockRequest(emu.Model(), 0, false))).empty());
    EXPECT_EQ(emu.Log().ViolationCount(sim::ViolationKind::WhileRecording), 1);
    emu.SetRecording(false);
    EXPECT_EQ(RunDownload(emu).image, emu.Image());
}

// An empty logger decodes as NoData with no image and no samples; a block request to it gets no
// answer and counts one NoImage violation.
TEST_P(EmulatorPerModel, EmptyLoggerAnnouncesSizeZero) {
    LoggerConfig config = CommonConfig(GetParam());
    config.empty = true;
    LoggerEmulator emu(config);
    const Download d = RunDownload(emu);
    EXPECT_EQ(d.decoded.status, DecodeStatus::NoData);
    EXPECT_TRUE(emu.Image().empty());
    EXPECT_EQ(emu.Truth().sampleCount, 0u);
    EXPECT_TRUE(Joined(emu.Receive(BlockRequest(emu.Model(), 0, true))).empty());
    EXPECT_EQ(emu.Log().ViolationCount(sim::ViolationKind::NoImage), 1);
}

// Memory generation gives the same image for the same config and a different one for another seed.
TEST_P(EmulatorPerModel, SameSeedSameMemoryAndCapacityBounds) {
    LoggerConfig config = CommonConfig(GetParam());
    const ModelInfo& model = *FindModel(config.modelCode);
    const auto a = sim::GenerateMemory(model, config);
    EXPECT_EQ(a.image, sim::GenerateMemory(model, config).image);
    config.seed = 2;
    EXPECT_NE(a.image, sim::GenerateMemory(model, config).image);
    // 0xFFFFFF samples is more than the model holds; the truth is cut to CapacityOf and the image
    // stays within kMax24Bit bytes.
    config.sampleCount = 0xFFFFFF;
    LoggerEmulator full(config);
    EXPECT_EQ(full.Truth().sampleCount, sim::CapacityOf(model, config));
    EXPECT_LE(full.Image().size(), sim::kMax24Bit);
}

// Runs each TEST_P once per kModels row; test names become M plus the model code, e.g. M590QX.
INSTANTIATE_TEST_SUITE_P(AllModels, EmulatorPerModel, ::testing::ValuesIn(kModels),
                         [](const auto& info) { return std::string("M") + info.param.code; });

// firstBlocks lists the first four block numbers the download must request.
struct WrapCase {
    const char* code;
    std::uint16_t blockSize;
    std::uint32_t position;
    std::uint32_t samples;
    std::vector<int> firstBlocks;
};

TEST(EmulatorBlocks, BlockCounterWrapsWhereTheModelsDoes) {
    // K63 at 1023*256/6 = 43648 samples of 6 bytes starts at byte 261888, exactly block 1023, and
    // the next request must be block 0; 590QX does the same at 2047 with 8-byte samples, while
    // 590B counts up from 0 and W4 from 1 within these four.
    const WrapCase cases[] = {
        {"K63", 256, 1023 * 256 / 6, 1000, {1023, 0, 1, 2}},
        {"590QX", 256, 2047 * 256 / 8, 1000, {2047, 0, 1, 2}},
        {"PHOTOPROBE", 1024, 1023 * 1024 / 3 + 1, 2000, {1023, 0, 1, 2}},
        {"590B", 256, 0, 1000, {0, 1, 2, 3}},
        {"W4", 256, 0, 1000, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        LoggerConfig config;
        config.modelCode = QString::fromLatin1(c.code);
        config.blockSize = c.blockSize;
        config.memoryPosition = c.position;
        config.sampleCount = c.samples;
        LoggerEmulator emu(config);
        const Download d = RunDownload(emu);
        EXPECT_EQ(d.image, emu.Image()) << c.code;
        // Asserted so that taking the first four block numbers below stays in range.
        ASSERT_GE(d.blocks.size(), c.firstBlocks.size()) << c.code;
        EXPECT_EQ(std::vector<int>(d.blocks.begin(), d.blocks.begin() + 4), c.firstBlocks)
            << c.code;
        EXPECT_TRUE(emu.Log().Violations().empty()) << c.code;
    }
}

// 50 K63 samples make a 300-byte image, less than one block, so the only request is also the last:
// it carries the flag and gets exactly 300 bytes.
TEST(EmulatorBlocks, ImageSmallerThanOneBlockComesInOneFlaggedRequest) {
    LoggerConfig config;
    config.modelCode = QStringLiteral("K63");
    config.sampleCount = 50; // 300 bytes
    LoggerEmulator emu(config);
    const Download d = RunDownload(emu);
    ASSERT_EQ(d.blocks.size(), 1u);
    EXPECT_TRUE(emu.Log().Frames().back().lastBlockFlag);
    EXPECT_EQ(emu.Log().Frames().back().answerBytes, 300u);
    EXPECT_EQ(d.image, emu.Image());
}

// The raw fetch tool asks a 590QX for its status and header as one run, then for blocks
// 0 to 263 of 2048 bytes with no flag, whatever the image size.
TEST(EmulatorBlocks, RawFetchExchangeReadsTheWholeMemory) {
    // 67584 samples of 8 bytes fill the 264 blocks of 2048 exactly (540672 bytes); 1000 samples
    // make 8000 bytes and leave the rest of the memory erased.
    for (std::uint32_t samples : {67584u, 1000u}) {
        LoggerConfig config;
        config.sampleCount = samples;
        LoggerEmulator emu(config);
        // Frames are 20 bytes, zero beyond the first two bytes here and beyond the first four for
        // block requests.
        std::vector<std::uint8_t> request(20, 0);
        request[0] = 0xF2;
        request[1] = 0xFF;
        const auto run = Joined(emu.Receive(request));
        // Status and header come back as one 29-byte run whose second part begins at byte 4.
        ASSERT_EQ(run.size(), 29u);
        EXPECT_EQ(run[0], 0xF2);
        EXPECT_EQ(run[4], 0xF3);
        EXPECT_EQ(run[13], 60); // interval low byte where the tool reads it
        std::vector<std::uint8_t> memory;
        for (int n = 0; n < 264; ++n) {
            request = std::vector<std::uint8_t>(20, 0);
            request[0] = 0xF3;
            request[1] = 0xFF;
            // The block number goes high byte first into bytes 2 and 3.
            request[2] = static_cast<std::uint8_t>(n >> 8);
            request[3] = static_cast<std::uint8_t>(n);
            const auto block = Joined(emu.Receive(request));
            // Every block comes full-sized because no request sets the flag.
            ASSERT_EQ(block.size(), 2048u) << n;
            memory.insert(memory.end(), block.begin(), block.end());
        }
        ASSERT_EQ(memory.size(), 67584u * 8);
        EXPECT_TRUE(std::equal(emu.Image().begin(), emu.Image().end(), memory.begin()));
        // Past the recording the memory reads erased.
        EXPECT_TRUE(std::all_of(memory.begin() + static_cast<std::ptrdiff_t>(emu.Image().size()),
                                memory.end(), [](std::uint8_t b) { return b == 0xFF; }));
        const int flagged = emu.Log().ViolationCount(sim::ViolationKind::LastBlockFlag);
        // Only the 8000-byte image ends inside a block (8000 % 2048 = 1856), so its unflagged
        // request over the short last block logs one violation; 540672 bytes is an exact multiple
        // and logs none, and no other violation kind is allowed.
        EXPECT_EQ(flagged, emu.Image().size() % 2048 ? 1 : 0); // the tool never sets the flag
        EXPECT_EQ(emu.Log().Violations().size(), static_cast<std::size_t>(flagged));
    }
}

// Each model's generated memory must hold some readings of its special value, fewer than a quarter
// of the samples, and exactly as many as the truth counts.
TEST(EmulatorMemory, ProbesAndSensorsShowTheirSpecialReadings) {
    struct Case {
        const char* code;
        std::uint32_t samples;
        float special; // the value such a reading decodes to
    };
    const Case cases[] = {
        {"W4", 4000, -3276.8f},
        {"W2", 4000, -3276.8f},
        {"590QX", 3000, -300.0f},
        {"PHOTOPROBE", 1440, static_cast<float>(sim::kIlluminanceOverload) * 10.0f}};
    for (const auto& c : cases) {
        LoggerConfig config;
        config.modelCode = QString::fromLatin1(c.code);
        config.sampleCount = c.samples;
        LoggerEmulator emu(config);
        const auto& truth = emu.Truth();
        EXPECT_GT(truth.specialReadings, 0u) << c.code;
        EXPECT_LT(truth.specialReadings, truth.sampleCount / 4) << c.code;
        EXPECT_EQ(static_cast<std::uint32_t>(
                      std::count(truth.values.begin(), truth.values.end(), c.special)),
                  truth.specialReadings)
            << c.code;
    }
}

// A four-segment W2 memory is a chain of runs, each a 10-byte header beginning with the bytes 0xAA
// 0x56 and the interval low byte first, followed by 4 bytes per sample; walking the chain must
// land exactly on the image end and add up to 3000 samples.
TEST(EmulatorMemory, SegmentedMemoryHoldsSeveralRunsWithTheirHeaders) {
    LoggerConfig config;
    config.modelCode = QStringLiteral("W2");
    config.sampleCount = 3000;
    config.segments = 4;
    LoggerEmulator emu(config);
    const auto& truth = emu.Truth();
    ASSERT_EQ(truth.segments.size(), 4u);
    std::size_t pos = 0;
    std::uint32_t total = 0;
    for (const auto& seg : truth.segments) {
        // Checked before reading so a short image stops the test instead of reading past it.
        ASSERT_LT(pos + 10, emu.Image().size());
        EXPECT_EQ(emu.Image()[pos], 0xAA);
        EXPECT_EQ(emu.Image()[pos + 1], 0x56);
        EXPECT_EQ(emu.Image()[pos + 2] | (emu.Image()[pos + 3] << 8), seg.interval);
        EXPECT_GT(seg.sampleCount, 0u);
        pos += 10 + seg.sampleCount * 4u;
        total += seg.sampleCount;
    }
    EXPECT_EQ(pos, emu.Image().size());
    EXPECT_EQ(total, 3000u);
    // Only the first segment is tied to the configured interval.
    EXPECT_EQ(truth.segments[0].interval, config.interval);
}

} // namespace
} // namespace qdl::testing
