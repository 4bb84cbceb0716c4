// Whole downloads over the real buffered port from emulated loggers of every model: the
// dataset must be what the emulator generated. No test asserts a time; the limits only
// keep a broken exchange from hanging the run.
#include "e2erig.h"

#include <gtest/gtest.h>

namespace qdl::testing {
namespace {

using namespace std::chrono_literals;

// Each download is given this limit; a download that has not ended by then makes the test fail
// instead of blocking the run.
constexpr auto kLimit = 120s;

// One row of the parameterised test: the model to emulate and what its dataset must show
// afterwards; the generated test name is this model prefixed with "M".
struct ModelCase {
    const char* model;
    // Unit index and alarm flags (low, high) the dataset must show per channel with the
    // configuration below: what each model's header carries, the catalogue's otherwise.
    std::vector<int> units;
    // Only as many channels as listed here are checked; for every model the table below lists at
    // most two alarm channels.
    std::vector<std::array<int, 2>> alarms;
};

// Fixed serial and seed keep each model's generated memory repeatable, and the download's
// instrument name must come out as the model plus "_E2E01".
sim::LoggerConfig ConfigFor(const char* model) {
    sim::LoggerConfig c;
    c.modelCode = QString::fromLatin1(model);
    c.serialNumber = QStringLiteral("E2E01");
    c.sampleCount = 1500;
    c.seed = 7;
    c.memoryPosition = 37;
    // The same unit list goes to every model; the expected units differ per model, for example K63
    // expects {0, 1, 0} rather than {1, 1, 0}.
    c.unitIndex = {1, 1, 0, 0, 0};
    // Channel 0 has its low alarm on and channel 1 its high alarm on; with limits (10, 30) and
    // (20, 80). 590QX expects {1, 0}, {0, 1}, while W2 expects no alarms at all.
    c.alarmEnabled = {{{true, false}, {false, true}}};
    c.alarmLimit = {{{10, 30}, {20, 80}}};
    return c;
}

// Counts are asserted first so that the loops below never read past the dataset.
void ExpectDatasetIsTruth(const CDataloggerDoc& doc, const sim::MemoryTruth& truth) {
    ASSERT_EQ(doc.ChannelCount(), truth.channelCount);
    ASSERT_EQ(doc.SampleCount(), truth.sampleCount);
    std::size_t wrong = 0;
    // Every wrong value is counted, but only the first five are reported: the postfix wrong++ is
    // below 5 only while wrong is 0 to 4.
    for (std::uint32_t i = 0; i < truth.sampleCount; ++i)
        for (int c = 0; c < truth.channelCount; ++c)
            if (doc.Value(i, c) != truth.Value(i, c) && wrong++ < 5)
                ADD_FAILURE() << "sample " << i << " channel " << c << ": " << doc.Value(i, c)
                              << " instead of " << truth.Value(i, c);
    EXPECT_EQ(wrong, 0u);
    // Asserted so that indexing doc.m_segments[s] below stays in range; each segment then has to
    // match in start, interval and count.
    ASSERT_EQ(doc.m_segments.size(), truth.segments.size());
    for (std::size_t s = 0; s < truth.segments.size(); ++s) {
        const sim::TruthSegment& t = truth.segments[s];
        const DateTime start = doc.m_segments[s].start.ToDateTime();
        EXPECT_EQ(start, t.start) << "segment " << s;
        EXPECT_EQ(doc.m_segments[s].interval, t.interval) << "segment " << s;
        EXPECT_EQ(doc.m_segments[s].sampleCount, t.sampleCount) << "segment " << s;
    }
}

class EveryModel : public ::testing::TestWithParam<ModelCase> {};

TEST_P(EveryModel, DownloadGivesTheGeneratedDataset) {
    const ModelCase& c = GetParam();
    E2eRig rig;
    const sim::LoggerConfig config = ConfigFor(c.model);
    // Start gives an empty string on success and the error text otherwise.
    ASSERT_EQ(rig.Start(config), QString());

    ASSERT_EQ(rig.Download(kLimit), DownloadOutcome::Ok) << rig.session.LastMessage().toStdString();
    ASSERT_EQ(rig.docs.size(), 1u);
    const CDataloggerDoc& doc = *rig.docs[0];
    sim::MemoryTruth truth;
    std::vector<sim::Violation> violations;
    // The truth and the logged violations are copied out inside WithEmulator, after the download
    // has ended.
    rig.runner->WithEmulator([&](sim::LoggerEmulator& e) {
        truth = e.Truth();
        violations = e.Log().Violations();
    });
    ExpectDatasetIsTruth(doc, truth);
    // Any protocol violation the emulated logger recorded fails the test, even when the dataset
    // matched.
    for (const auto& v : violations)
        ADD_FAILURE() << "logger saw: " << v.text;
    EXPECT_EQ(doc.m_instrumentName, c.model + QStringLiteral("_E2E01"));
    for (std::size_t ch = 0; ch < c.units.size(); ++ch)
        EXPECT_EQ(doc.m_unitIndex[ch], c.units[ch]) << "channel " << ch;
    for (std::size_t ch = 0; ch < c.alarms.size(); ++ch) {
        EXPECT_EQ(doc.m_alarmEnabled[ch][0], static_cast<unsigned>(c.alarms[ch][0])) << ch;
        EXPECT_EQ(doc.m_alarmEnabled[ch][1], static_cast<unsigned>(c.alarms[ch][1])) << ch;
    }
    // After a good download the progress window is closed and no message was shown.
    EXPECT_FALSE(rig.progress.exists);
    EXPECT_TRUE(rig.messages.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(E2e, EveryModel,
                         ::testing::Values(ModelCase{"K63", {0, 1, 0}, {{1, 0}, {0, 0}}},
                                           ModelCase{"W2", {1, 1}, {{0, 0}, {0, 0}}},
                                           ModelCase{"W4", {1, 1, 1, 1}, {{0, 0}, {0, 0}}},
                                           ModelCase{"PHOTOPROBE", {1}, {{0, 0}}},
                                           ModelCase{"590QX", {1, 1, 1, 0}, {{1, 0}, {0, 1}}},
                                           ModelCase{"V7260", {1, 1, 1, 0}, {{1, 0}, {0, 1}}},
                                           ModelCase{"590B", {1, 0}, {{1, 0}, {0, 1}}}),
                         [](const auto& info) { return "M" + std::string(info.param.model); });

TEST(E2e, DroppedAnswerIsRecoveredByRepeat) {
    E2eRig rig;
    sim::LoggerConfig config = ConfigFor("590QX");
    config.blockSize = 256; // repeats after 512 ms
    ASSERT_EQ(rig.Start(config), QString());
    // The progress window opens just before the first block request goes out.
    rig.progress.onCreate = [&rig] {
        // Set from the hook, so the status answer still arrives and the first block answer is the
        // one dropped; the session's repeat must recover it.
        rig.runner->WithEmulator([](sim::LoggerEmulator& e) { e.Faults().DropNextAnswers(1); });
    };
    ASSERT_EQ(rig.Download(kLimit), DownloadOutcome::Ok);
    sim::MemoryTruth truth;
    sim::FrameCounters counters;
    rig.runner->WithEmulator([&](sim::LoggerEmulator& e) {
        truth = e.Truth();
        counters = e.Log().Counters();
    });
    // Exactly the one armed drop happened and the download needed at least one repeat.
    EXPECT_EQ(counters.droppedAnswers, 1);
    EXPECT_GE(counters.repeats, 1);
    ASSERT_EQ(rig.docs.size(), 1u);
    ExpectDatasetIsTruth(*rig.docs[0], truth);
}

TEST(E2e, UnplugDuringDownloadEndsItCleanly) {
    E2eRig rig;
    sim::LoggerConfig config = ConfigFor("590QX");
    config.blockSize = 256;
    ASSERT_EQ(rig.Start(config), QString());
    // Four frames pass before the line goes dead, so the download is already under way when it
    // ends.
    rig.runner->WithEmulator([](sim::LoggerEmulator& e) { e.Faults().UnplugAfterFrames(4); });
    ASSERT_EQ(rig.Download(kLimit), DownloadOutcome::Unplugged);
    EXPECT_FALSE(rig.progress.exists);
    // The progress window was opened once and closed again; the session holds no partial image and
    // no document was made.
    EXPECT_EQ(rig.progress.created, 1);
    EXPECT_FALSE(rig.session.IsDownloading());
    EXPECT_FALSE(rig.session.HoldsImage());
    EXPECT_TRUE(rig.docs.empty());
}

TEST(E2e, DownloadRightAfterAnInterruptedOneSucceeds) {
    E2eRig rig;
    sim::LoggerConfig config = ConfigFor("590QX");
    config.blockSize = 4096;
    ASSERT_EQ(rig.Start(config), QString());
    // The first download ends once its first block request is out, the block on its way:
    // its bytes arrive while the next download waits for its status answer.
    rig.progress.onCreate = [&rig] {
        // Deferred by a zero timer, so the removal runs from the event loop after the hook
        // returns, once the block request has gone out.
        QTimer::singleShot(0, &rig.port, [&rig] { rig.session.OnDeviceRemoval(); });
    };
    ASSERT_EQ(rig.Download(kLimit), DownloadOutcome::Unplugged);
    // Cleared so the second download is not interrupted too; it must ignore the late block bytes
    // of the first.
    rig.progress.onCreate = nullptr;
    ASSERT_EQ(rig.Download(kLimit), DownloadOutcome::Ok) << rig.session.LastMessage().toStdString();
    sim::MemoryTruth truth;
    rig.runner->WithEmulator([&](sim::LoggerEmulator& e) { truth = e.Truth(); });
    ASSERT_EQ(rig.docs.size(), 1u);
    ExpectDatasetIsTruth(*rig.docs[0], truth);
}

TEST(E2e, RecordingLoggerRefuses) {
    E2eRig rig;
    sim::LoggerConfig config = ConfigFor("K63");
    config.recording = true;
    ASSERT_EQ(rig.Start(config), QString());
    // A logger that is still recording ends the download as Logging, with exactly one message
    // shown.
    ASSERT_EQ(rig.Download(kLimit), DownloadOutcome::Logging);
    ASSERT_EQ(rig.messages.shown.size(), 1u);
    EXPECT_TRUE(rig.session.LastMessage().startsWith(QStringLiteral("The logger is logging!")));
}

} // namespace
} // namespace qdl::testing
