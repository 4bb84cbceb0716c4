// The block-by-block download: requests, last-block flags, block numbering, progress,
// repeats and abandonment, and the endings by unplugging.
#include "sessiondriver.h"

#include "ids.h"

#include <functional>
#include <gtest/gtest.h>

namespace qdl::testing {
namespace {

// One scenario per parameter set. The lengths and lastFlags vectors give, for each block request
// in order, the bytes answered and the last-block flag sent.
struct RequestCase {
    const char* model;
    std::uint32_t imageSize;
    std::uint16_t blockSize;
    std::vector<std::size_t> lengths;
    std::vector<std::uint8_t> lastFlags;
};

class BlockRequests : public ::testing::TestWithParam<RequestCase> {};

// The image is served block by block. Only a request for fewer bytes than the block size carries
// flag 1: 3000 bytes in 1024-byte blocks gives 1024, 1024 and 952. Afterwards the progress has
// reached the image size and closed, the session is idle with outcome Ok, and the read chunk size
// is back at 4.
TEST_P(BlockRequests, FetchWholeImageWithLastFlagOnShortBlockOnly) {
    const RequestCase& c = GetParam();
    SessionRig rig(QString::fromLatin1(c.model));
    const Bytes image = PatternImage(c.imageSize);
    StartDownload(rig, c.imageSize, c.blockSize);
    ASSERT_TRUE(rig.progress.exists);
    EXPECT_EQ(rig.progress.high, c.imageSize);

    const auto seen = ServeBlocks(rig, image);
    ASSERT_EQ(seen.size(), c.lengths.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].answered, c.lengths[i]) << "request " << i;
        EXPECT_EQ(seen[i].lastFlag, c.lastFlags[i]) << "request " << i;
    }
    EXPECT_EQ(rig.progress.position, c.imageSize);
    EXPECT_FALSE(rig.progress.exists);
    EXPECT_EQ(rig.session.State(), SessionState::Idle);
    EXPECT_EQ(rig.documents.finished, std::vector{DownloadOutcome::Ok});
    EXPECT_TRUE(ResultImage(rig) == image);
    EXPECT_EQ(rig.port.chunkSize, 4);
}

INSTANTIATE_TEST_SUITE_P(
    Session, BlockRequests,
    ::testing::Values(RequestCase{"K63", 3000, 1024, {1024, 1024, 952}, {0, 0, 1}},
                      RequestCase{"K63", 500, 1024, {500}, {1}},
                      // An exact multiple: no request is short, so none is flagged.
                      RequestCase{"590QX", 2048, 1024, {1024, 1024}, {0, 0}},
                      // Blocks above the old 4100-byte receive buffer arrive whole.
                      RequestCase{"590QX", 20000, 8192, {8192, 8192, 3616}, {0, 0, 1}},
                      // W2: a last block of exactly 4 bytes is a block, not a stray answer.
                      RequestCase{"W2", 1028, 1024, {1024, 4}, {0, 1}}),
    [](const auto& info) {
        // The test name is built from the model, image size and block size, for example
        // K63_3000_1024.
        return std::string(info.param.model) + "_" + std::to_string(info.param.imageSize) + "_" +
               std::to_string(info.param.blockSize);
    });

// Here position is the header's read position. The first block number is position divided by the
// 1024-byte block size.
struct WrapCase {
    const char* model;
    std::uint32_t position;
    std::vector<std::uint16_t> numbers;
};

class BlockNumbering : public ::testing::TestWithParam<WrapCase> {};

// K63 starts at 1023 x 1024 / 1024 = 1023 and wraps to 0 at its limit of 1024. The 590QX does the
// same at 2048. The 590B, with no wrap, counts 0, 1, 2. The W4 begins at block 1 because segmented
// headers give a first block of 1.
TEST_P(BlockNumbering, CountsFromHeaderAndWrapsAtModelLimit) {
    const WrapCase& c = GetParam();
    SessionRig rig(QString::fromLatin1(c.model));
    StartDownload(rig, 3072, 1024, c.position);
    const auto seen = ServeBlocks(rig, PatternImage(3072));
    ASSERT_EQ(seen.size(), c.numbers.size());
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i].number, c.numbers[i]) << "request " << i;
}

INSTANTIATE_TEST_SUITE_P(Session, BlockNumbering,
                         ::testing::Values(WrapCase{"K63", 1023 * 1024, {1023, 0, 1}},
                                           WrapCase{"590QX", 2047 * 1024, {2047, 0, 1}},
                                           WrapCase{"590B", 0, {0, 1, 2}},
                                           WrapCase{"W4", 0, {1, 2, 3}}),
                         [](const auto& info) { return std::string("M") + info.param.model; });

struct WrapLimitCase {
    const char* model;
    std::uint32_t imageSize;
    std::uint16_t blockSize;
    bool refused; // more blocks than the model's block counter can number
};

class BlockCounterLimit : public ::testing::TestWithParam<WrapLimitCase> {};

// An image needing more blocks than the wrap allows makes the status answer unusable. K63 allows
// 4096 / 4 = 1024 blocks, but 4097 bytes needs 1025. The photoprobe needs 2160 / 2 = 1080 blocks.
// The V7260 needs 4098 / 2 = 2049, against a limit of 2048. The 590B has no limit, so 5000 blocks
// are accepted.
TEST_P(BlockCounterLimit, BlocksBeyondTheCounterMakeTheStatusAnswerUnusable) {
    const WrapLimitCase& c = GetParam();
    SessionRig rig(QString::fromLatin1(c.model));
    StartDownload(rig, c.imageSize, c.blockSize);
    if (c.refused) {
        // A refused header ends the download with BadHeader and one message. Only the status
        // request was ever sent.
        EXPECT_EQ(rig.documents.finished, std::vector{DownloadOutcome::BadHeader});
        ASSERT_EQ(rig.messages.shown.size(), 1u);
        EXPECT_EQ(rig.messages.shown[0].first,
                  QStringLiteral("The logger's status answer is not valid!"));
        EXPECT_EQ(rig.port.frames.size(), 1u) << "no block requested";
        EXPECT_FALSE(rig.session.HoldsImage());
    } else {
        EXPECT_EQ(rig.session.State(), SessionState::AwaitingBlock);
        EXPECT_TRUE(rig.documents.finished.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Session, BlockCounterLimit,
                         ::testing::Values(WrapLimitCase{"K63", 4096, 4, false},
                                           WrapLimitCase{"K63", 4097, 4, true},
                                           WrapLimitCase{"PHOTOPROBE", 2160, 2, true},
                                           WrapLimitCase{"590QX", 4096, 2, false},
                                           WrapLimitCase{"V7260", 4098, 2, true},
                                           WrapLimitCase{"590B", 5000, 1, false}),
                         [](const auto& info) {
                             return std::string("M") + info.param.model + "_" +
                                    std::to_string(info.param.imageSize) + "_" +
                                    std::to_string(info.param.blockSize);
                         });

TEST(Download, RepeatIntervalIsTwiceBlockSize) {
    SessionRig rig(QStringLiteral("K63"));
    StartDownload(rig, 3000, 1024);
    // 1024-byte blocks give a repeat period of 2 x 1024 = 2048.
    EXPECT_EQ(rig.clock.PeriodOf(ids::session::kTimerRepeat), 2048);
}

TEST(Download, UnansweredRequestIsSentSixTimesThenAbandonedAndReopened) {
    SessionRig rig(QStringLiteral("K63"));
    StartDownload(rig, 3000, 1024);
    // The index points at the request already sent, so the slice below holds it plus every repeat.
    const std::size_t before = rig.port.frames.size() - 1;
    const Bytes request = rig.LastFrame();
    // Six periods pass with no answer. Six identical frames go out, then the download is
    // abandoned: the port is reopened once, the progress closes, the image is dropped and the
    // repeat timer stops.
    rig.clock.Advance(6 * 2048);

    const std::vector<Bytes> sent(rig.port.frames.begin() + static_cast<std::ptrdiff_t>(before),
                                  rig.port.frames.end());
    EXPECT_EQ(sent, std::vector<Bytes>(6, request));
    EXPECT_EQ(rig.reopens, 1);
    EXPECT_FALSE(rig.progress.exists);
    EXPECT_EQ(rig.session.State(), SessionState::Idle);
    EXPECT_FALSE(rig.session.HoldsImage());
    EXPECT_FALSE(rig.clock.IsTimerRunning(ids::session::kTimerRepeat));
    EXPECT_EQ(rig.documents.finished, std::vector{DownloadOutcome::Abandoned});

    // The next status request is repeated too.
    rig.session.OnReadData();
    EXPECT_TRUE(rig.clock.IsTimerRunning(ids::session::kTimerRepeat));
}

// Only 300 bytes of the first 590B block arrive. After one period the request is sent again,
// giving three frames with the status request, and the full answer to the repeat completes the
// image.
TEST(Download, RepeatedRequestRecoversDroppedAnswer) {
    SessionRig rig(QStringLiteral("590B"));
    const Bytes image = PatternImage(2000);
    StartDownload(rig, 2000, 1024);
    rig.DeliverChunked(std::span(image).first(300)); // the answer breaks off
    rig.clock.Advance(2048);                         // repeat
    EXPECT_EQ(rig.port.frames.size(), 3u);
    const auto seen = ServeBlocks(rig, image);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_TRUE(ResultImage(rig) == image);
}

TEST(Download, StrayBytesWhileBlockWaitsAreDropped) {
    // A W2 sends four more bytes after its last block: they must neither overwrite the
    // block waiting to be stored nor count as one.
    SessionRig rig(QStringLiteral("W2"));
    const Bytes image = PatternImage(1024);
    StartDownload(rig, 1024, 1024);
    rig.DeliverChunked(image);
    rig.Deliver({0x11, 0x22, 0x33, 0x44});
    // Leaves time for the waiting block to be stored before the outcome is checked.
    rig.clock.Advance(10);
    EXPECT_EQ(rig.documents.finished, std::vector{DownloadOutcome::Ok});
    EXPECT_TRUE(ResultImage(rig) == image);
}

// Bytes behind an answer, before it is stored, make it untrusted: it is dropped and the
// same frame sent again after discarding the input; the download still gives the image.
struct UntrustedCase {
    const char* label;
    // Runs while the first block request is out; returns whether a repeat should follow.
    std::function<void(SessionRig&, const Bytes& firstBlock)> fault;
    const char* repeated; // "block" or "status": which frame must go out again
};

const UntrustedCase kUntrustedCases[] = {
    {"ExtraByteInTheSameChunk",
     [](SessionRig& rig, const Bytes& block) {
         // The block and one extra byte arrive together in a single read.
         Bytes more = block;
         more.push_back(0x5A);
         rig.Deliver(more);
     },
     "block"},
    {"ExtraByteBeforeTheBlockIsStored",
     [](SessionRig& rig, const Bytes& block) {
         // The whole block arrives, and after 5 ticks, before it is stored, one more byte follows.
         rig.DeliverChunked(block);
         rig.clock.Advance(5);
         rig.Deliver({0x5A});
     },
     "block"},
    {"SecondCopyOfARepeatedAnswer",
     [](SessionRig& rig, const Bytes& block) {
         rig.clock.Advance(2048); // no answer yet: the request goes out again
         rig.DeliverChunked(block);
         // After a repeat the answer waits a whole interval for the earlier one.
         rig.clock.Advance(1000);
         EXPECT_EQ(rig.session.State(), SessionState::StoringBlock);
         rig.Deliver(block); // the rest of it the discard drops
     },
     "block"},
};

class UntrustedAnswers : public ::testing::TestWithParam<UntrustedCase> {};

// After each fault the session is waiting for a block again. The original request went out once
// more, after the port input was discarded. Serving the whole image then takes three blocks and
// ends with the image intact.
TEST_P(UntrustedAnswers, AreAskedForAgainAndTheImageIsWhole) {
    SessionRig rig(QStringLiteral("K63"));
    const Bytes image = PatternImage(3000);
    StartDownload(rig, 3000, 1024);
    const Bytes request = rig.LastFrame();
    const int discards = rig.port.discards;
    const std::size_t sent = rig.port.frames.size();
    GetParam().fault(rig, Bytes(image.begin(), image.begin() + 1024));
    EXPECT_EQ(rig.session.State(), SessionState::AwaitingBlock);
    EXPECT_GT(rig.port.frames.size(), sent);
    EXPECT_EQ(rig.LastFrame(), request);
    EXPECT_GT(rig.port.discards, discards);
    const auto seen = ServeBlocks(rig, image);
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(rig.documents.finished, std::vector{DownloadOutcome::Ok});
    EXPECT_TRUE(ResultImage(rig) == image);
}

INSTANTIATE_TEST_SUITE_P(Session, UntrustedAnswers, ::testing::ValuesIn(kUntrustedCases),
                         [](const auto& info) { return std::string(info.param.label); });

// The status answer gives the header length and 1024-byte blocks. One stray byte after the header,
// while the first block is pending, sends the session back to the status request. No block request
// goes out, so only two frames are sent.
TEST(Download, BytesBehindTheHeaderAskForTheStatusAgain) {
    SessionRig rig(QStringLiteral("590QX"));
    const ModelInfo& model = *rig.record.Model();
    const Bytes header = HeaderAnswer(model, 3000);
    rig.session.OnReadData();
    const Bytes statusRequest = rig.LastFrame();
    rig.Deliver(StatusAnswer(static_cast<std::uint8_t>(header.size()), 1024));
    rig.DeliverChunked(header);
    ASSERT_EQ(rig.session.State(), SessionState::FirstBlockPending);
    rig.Deliver({0x00});
    EXPECT_EQ(rig.session.State(), SessionState::AwaitingStatus);
    EXPECT_EQ(rig.LastFrame(), statusRequest);
    EXPECT_EQ(rig.port.frames.size(), 2u);
}

TEST(Download, BytesWhileIdleAreDropped) {
    SessionRig rig(QStringLiteral("K63"));
    // These bytes arrive before any request and are dropped, so the download that follows is
    // unaffected.
    rig.Deliver({0xF2, 25, 0x00, 0x04});
    const Bytes image = PatternImage(3000);
    StartDownload(rig, 3000, 1024);
    EXPECT_EQ(ServeBlocks(rig, image).size(), 3u);
    EXPECT_TRUE(ResultImage(rig) == image);
}

// The stages are listed in the order a download passes through them, because the Removal test
// compares them with >=.
enum class Stage { AwaitingStatus, FirstBlockPending, AwaitingBlock, StoringBlock };

class Removal : public ::testing::TestWithParam<Stage> {};

// Each parameter drives the session up to one stage. OnReadData sends the status request. The
// status and header answers lead to the first block being pending, 10 ticks send the first block
// request, and a delivered block is being stored. Removal must then end everything, and nothing
// may be sent even after 60000 ticks.
TEST_P(Removal, EndsDownloadReleasesImageAndClosesProgress) {
    SessionRig rig(QStringLiteral("590QX"));
    const ModelInfo& model = *rig.record.Model();
    rig.session.OnReadData();
    if (GetParam() != Stage::AwaitingStatus) {
        rig.Deliver(StatusAnswer(25, 1024));
        rig.Deliver(HeaderAnswer(model, 4096));
    }
    if (GetParam() >= Stage::AwaitingBlock)
        rig.clock.Advance(10);
    if (GetParam() == Stage::StoringBlock)
        rig.DeliverChunked(PatternImage(1024));
    const std::size_t framesBefore = rig.port.frames.size();

    rig.session.OnDeviceRemoval();
    EXPECT_FALSE(rig.progress.exists);
    EXPECT_EQ(rig.session.State(), SessionState::Idle);
    EXPECT_FALSE(rig.session.IsDownloading());
    EXPECT_FALSE(rig.session.HoldsImage());
    EXPECT_EQ(rig.documents.finished, std::vector{DownloadOutcome::Unplugged});
    rig.clock.Advance(60000);
    EXPECT_EQ(rig.port.frames.size(), framesBefore) << "nothing is sent after the removal";
    EXPECT_EQ(rig.documents.LastImage(), nullptr);
}

// The names are indexed by the enum value, so they must follow Stage's order.
std::string StageName(const ::testing::TestParamInfo<Stage>& info) {
    static const char* const kNames[] = {"AwaitingStatus", "FirstBlockPending", "AwaitingBlock",
                                         "StoringBlock"};
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Session, Removal,
                         ::testing::Values(Stage::AwaitingStatus, Stage::FirstBlockPending,
                                           Stage::AwaitingBlock, Stage::StoringBlock),
                         StageName);

// The port is reopened after 100 bytes of the first block. OnInstrumentOpened raises the chunk
// size back to the 1024-byte block size, and the repeat after 2048 asks for the block again, so
// the download still finishes whole.
TEST(Download, ReopenedPortUnderRunningDownloadResumesByRepeat) {
    SessionRig rig(QStringLiteral("K63"));
    const Bytes image = PatternImage(3000);
    StartDownload(rig, 3000, 1024);
    rig.DeliverChunked(std::span(image).first(100));
    rig.port.chunkSize = 4; // the new reader's default
    rig.session.OnInstrumentOpened();
    EXPECT_EQ(rig.port.chunkSize, 1024);
    rig.clock.Advance(2048);
    ServeBlocks(rig, image);
    EXPECT_TRUE(ResultImage(rig) == image);
}

} // namespace
} // namespace qdl::testing
